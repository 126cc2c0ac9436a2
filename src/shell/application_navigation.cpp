// What the application shows next, from the screens' reports.

#include <QWindow>
#include <cstring>
#include <utility>

#include "application.h"
#include "book_directions.h"
#include "file_manager.h"
#include "hid_event_system.h"
#include "host_paths.h"
#include "localization.h"
#include "navigation_globals.h"
#include "next_book.h"
#include "ns_path.h"
#include "page_data.h"
#include "path_bytes.h"
#include "pref_data.h"
#include "reader_settings.h"
#include "viewing_state.h"

void Application::navigationBarButtonClicked(UINavigationBar *, int) {
    const bool overPageList = tmpAlertDispId == 2;
    std::vector<SheetButton> buttons;
    if (tmpAlertDispId == 1) {
        buttons.push_back(
            {Localized("Start with saved position last"), [this] { openLastBook(); }});
    }
    buttons.push_back({Localized("Settings"), [this] { showSettings(); }});
    buttons.push_back({Localized("Cancel"), {}});
    auto *above = overPageList ? static_cast<UIView *>(_zbrowser) : _currentBrowser;
    showSheet(overPageList ? kPageListActionSheetId : kActionSheetId, Localized("Action"),
              Localized("Select action"), std::move(buttons), above);
}

void Application::switchFolderList() {
    _currentBrowser = _currentBrowser == _browser ? _browser2 : _browser;
}

void Application::fileBrowserFileSelected(FileBrowser *, const QString &path) {
    // A report without a path, or one too long for the path buffers, offers nothing.
    if (path.isNull() || !FitsBookPath(path)) return;
    bool isDirectory = false;
    const bool exists =
        NSFileManager::defaultManager()->fileExistsAtPathIsDirectory(path, &isDirectory);
    CopyPathToBuffer(path, NowFilePath);
    if (exists && isDirectory) {
        enterFolder(path, 1);
        return;
    }
    // The book as its user knows it on this computer ("~/Comics/…"), losing the start of the
    // path rather than the book's own name when it is too long.
    showBookSheet(path);
}

void Application::showBookSheet(const QString &path) {
    // A row above the buttons shows the book's direction; choosing it reads the book the other
    // way and shows the sheet again with it.
    const bool leftToRight = BookDirection(NowFilePath) == ReadingDirection::LeftToRight;
    const auto flipDirection = [this, path, leftToRight] {
        SetBookDirection(NowFilePath, leftToRight ? ReadingDirection::RightToLeft
                                                  : ReadingDirection::LeftToRight);
        showBookSheet(path);
    };
    showSheet(
        kBookSheetId, HostPathForDisplay(path), Localized("Select action"),
        {{Localized("Start with saved position"), [this] { openChosenBook(true); }},
         {Localized("Start new book"), [this] { openChosenBook(false); }},
         {Localized("Page List"), [this] { showPageList(); }},
         {Localized("Cancel"), {}},
         {leftToRight ? Localized("Reading left to right") : Localized("Reading right to left"),
          flipDirection, true}},
        _currentBrowser, Qt::ElideLeft);
}

void Application::enterFolder(const QString &path, int style) {
    switchFolderList();
    _currentBrowser->setPath(path);
    _currentBrowser->reloadData();
    _navbar->pushNavigationItem(new UINavigationItem(DisplayablePath(lastPathComponent(path))));
    _tabletransition->transitionToView(style, _currentBrowser);
    tmpAlertDispId = 1;
}

void Application::exNavBarPopNavigationItem(ExNavBar *) {
    if (_tabletransition->containsView(_zbrowser)) {
        _currentBrowser->reloadData();
        _tabletransition->transitionToView(2, _currentBrowser);
        tmpAlertDispId = 1;
        return;
    }
    switchFolderList();
    QString path = PathFromBuffer(NowFilePath);
    bool isDirectory = false;
    const bool exists =
        NSFileManager::defaultManager()->fileExistsAtPathIsDirectory(path, &isDirectory);
    path = stringByDeletingLastPathComponent(path);
    if (!(exists && isDirectory)) path = stringByDeletingLastPathComponent(path);
    CopyPathToBuffer(path, NowFilePath);
    _currentBrowser->setPath(path);
    _currentBrowser->reloadData();
    _tabletransition->transitionToView(2, _currentBrowser);
    tmpAlertDispId = 1;
}

void Application::showViewer() {
    _transition->transitionToView(1, _imageview);
    IsViewingComic = 1;
    updateScreenAwake();
    // Tilting turns pages and the orientation turns the page only here; elsewhere, or with
    // neither in use, a sensor need not run.
    const bool turnsWithDevice =
        prefData.rotationMode == 0 && HIDEventSystem::reportsGiveOrientation();
    HIDEventSystem::setReportsWanted(prefData.gravitySlide != 0 || turnsWithDevice);
}

void Application::openBook(const char *path, bool atSavedPage) {
    m_openBook = PathFromBytes(path);
    _imageview->setFile(m_openBook);
    if (atSavedPage) _imageview->setSavedPage(GetPageData(path).page);
    showOpenedBook(showImageFromCurrentPage());
}

// A page that is no image (the tag file of a tagged book sorts before the pages) opens the first
// image after it, stored as a turn stores it; only when none follows is there nothing to show.
int Application::showImageFromCurrentPage() {
    const int result = _imageview->reloadFile();
    return result == 1 ? _imageview->nextFile() : result;
}

// The viewer comes on screen only with the page just decoded, never with what it held before.
// Otherwise (no image from the page chosen on) the list stays and a notice says why.
void Application::showOpenedBook(int result) {
    if (result == 0) {
        _imageview->fitImage();
        showViewer();
        return;
    }
    UIView *above = tmpAlertDispId == 2 ? static_cast<UIView *>(_zbrowser) : _currentBrowser;
    showSheet(kNoticeSheetId, Localized("This book cannot be shown."), QString(),
              {{Localized("OK"), {}}}, above);
}

// The book in NowFilePath becomes the last book and is opened.
void Application::openChosenBook(bool atSavedPage) {
    std::memcpy(tmpFile, NowFilePath, sizeof tmpFile);
    openBook(NowFilePath, atSavedPage);
}

void Application::openBookFromLaunch(const QByteArray &logicalPath) {
    const QString book = PathFromBytes(logicalPath);
    if (!FitsBookPath(book)) return;
    if (m_startupSheet) m_startupSheet->dismissAnimated(false);
    if (logicalPath.startsWith(QByteArray(kOpenedRoot) + '/')) {
        // Not the last book, which Page.dat can only name in the comics folder; and no next
        // book is offered, the list beside it being the comics folder's.
        openBook(logicalPath.constData(), true);
        m_openBook.clear();
        return;
    }
    // The list stands at the book's folder, as if the book had been chosen there: leaving the
    // book comes back to it, and the back button climbs from it to the comics folder.
    const QString root = QString::fromUtf8(kComicsFolder);
    QString folder = root;
    for (const QString &name :
         stringByDeletingLastPathComponent(book).mid(root.size()).split(u'/', Qt::SkipEmptyParts)) {
        folder = stringByAppendingPathComponent(folder, name);
        enterFolder(folder, 0);
    }
    CopyPathToBuffer(book, NowFilePath);
    openChosenBook(true);
}

void Application::alertSheetButtonClicked(UIAlertSheet *sheet, int button) {
    sheet->dismiss();
    const std::vector<std::function<void()>> actions = std::exchange(m_sheetActions, {});
    if (button >= 1 && button <= int(actions.size()) && actions[button - 1]) actions[button - 1]();
}

void Application::openLastBook() {
    if (tmpFile[0] != '\0') openBook(tmpFile, true);
}

void Application::showSettings() {
    _transition->transitionToView(0, _prefsview);
}

void Application::showPageList() {
    const QString book = PathFromBuffer(NowFilePath);
    _navbar->pushNavigationItem(new UINavigationItem(DisplayablePath(lastPathComponent(book))));
    _tabletransition->transitionToView(1, _currentBrowser);
    _zbrowser->setPath(book);
    _zbrowser->reloadData();
    _tabletransition->transitionToView(1, _zbrowser);
    tmpAlertDispId = 2;
}

void Application::zipFileBrowserFileSelected(ZipFileBrowser *, int row) {
    if (row == -1) return;
    m_openBook.clear();
    _imageview->setFile(PathFromBuffer(NowFilePath));
    _imageview->setPage(row);
    showOpenedBook(showImageFromCurrentPage());
}

void Application::prefsViewDone(PrefsView *) {
    deviceOrientationChanged();
    _imageview->setScrollDecelerationFactor(static_cast<signed char>(prefData.bounce),
                                            static_cast<float>(prefData.scrollSpeed));
    _transition->transitionToView(5, _mainview);
}

void Application::imageViewFileEnd(ImageView *, ImageView *) {
    // Read past the last page: the position has stepped to the page count while the book was on
    // screen (a book that never came on screen gets its notice instead).
    const Book &book = _imageview->book();
    const bool pastLastPage = IsViewingComic != 0 && book.pageCount() > 0 &&
                              book.currentPosition() == uint32_t(book.pageCount());
    _transition->transitionToView(2, _mainview);
    IsViewingComic = 0;
    HIDEventSystem::setReportsWanted(false);
    updateScreenAwake();
    if (pastLastPage) offerNextBook();
}

// Only over a folder list: a page list left on screen belongs to the book just read.
void Application::offerNextBook() {
    if (!readerSettings.offerNextBook || tmpAlertDispId != 1 || m_openBook.isEmpty()) return;
    m_nextBook = NextBookInFolder(m_openBook, _currentBrowser->extensions());
    if (m_nextBook.isEmpty() || !FitsBookPath(m_nextBook)) return;
    const QString name =
        DisplayablePath(stringByDeletingPathExtension(lastPathComponent(m_nextBook)));
    const auto readNext = [this] {
        if (CopyPathToBuffer(m_nextBook, NowFilePath)) openChosenBook(true);
    };
    showSheet(kNextBookSheetId, Localized("Next: %1").arg(name), QString(),
              {{Localized("Read next"), readNext}, {Localized("Back to list"), {}}},
              _currentBrowser);
}

void Application::updateScreenAwake() {
    const bool shown = m_window->windowHandle() &&
                       m_window->windowHandle()->visibility() != QWindow::Hidden &&
                       m_window->windowHandle()->visibility() != QWindow::Minimized;
    m_screenAwake->setInhibited(IsViewingComic != 0 && shown && readerSettings.keepScreenOn);
}
