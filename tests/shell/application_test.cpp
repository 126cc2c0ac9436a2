// The application's navigation, driven through the screens' reports on a real tree of screens.

#include "application.h"

#include <QAbstractButton>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QTemporaryDir>
#include <QtTest>
#include <cstring>

#include "host_paths.h"
#include "navigation_globals.h"
#include "page_data.h"
#include "page_images.h"
#include "pref_data.h"
#include "reader_settings.h"
#include "ui_navigation_bar.h"
#include "viewer_on_screen.h"
#include "viewing_state.h"
#include "zip_builder.h"

namespace {

// The comics folder as the application names it. init() maps it to a temporary folder, so a book
// is written under m_dir but chosen by a path that starts with this one.
const QString kComics = QStringLiteral("/var/mobile/Media/Comic");

QByteArray page(int number) {
    return MakePage(QSize(80, 120), number, "PNG");
}

// Names start at 11, so plain code order is also page order: writeBook(path, 2, true) gives
// 00.txt, 11.png, 12.png, with the text at position 0 and the first image at position 1. A QVERIFY
// that fails in here marks the test as failed but returns from this helper only, and the caller
// goes on.
void writeBook(const QString &path, int pages, bool textFirst = false) {
    ZipBuilder book;
    if (textFirst) book.add("00.txt", "not an image");
    for (int i = 1; i <= pages; ++i) book.add(QByteArray::number(10 + i) + ".png", page(i));
    QVERIFY(book.write(path));
}

// A dismissed sheet may still be a child of the window, so being found is not enough to count as
// open. Null means that no sheet is showing, which many tests check for.
UIAlertSheet *openSheet(Application &application) {
    for (UIAlertSheet *sheet : application.window()->findChildren<UIAlertSheet *>()) {
        if (!sheet->isDismissed()) return sheet;
    }
    return nullptr;
}

// Finds a row by its object name, "button5" for number 5. Numbers start at 1, and the result is
// null if the sheet has no such row.
QAbstractButton *sheetButton(UIAlertSheet *sheet, int number) {
    return sheet->findChild<QAbstractButton *>(QString("button%1").arg(number));
}

// Reports the button to the application directly, without a mouse event on the widget. The number
// means whatever the open sheet gives it: 2 is settings on the startup sheet but a new book on the
// book sheet.
void press(Application &application, int button) {
    UIAlertSheet *sheet = openSheet(application);
    QVERIFY(sheet);
    application.alertSheetButtonClicked(sheet, button);
}

}  // namespace

// Qt Test runs init() before and cleanup() after every test, and once for each data row, so each
// case has its own folder and a newly launched application. The globals of the reader outlive both
// and have to be reset by hand. A slot ending in _data fills the rows for the slot of the same
// name.
class ApplicationTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void launchShowsTheFolderListAndTheStartupSheet();
    void foldersAlternateBetweenTheTwoListsAndBackReturns();
    void backAfterABookSheetShowsTheParentFolder();
    void theBookSheetsLastRowTurnsTheBooksDirection();
    void startNewBookSkipsALeadingNonImageAndBecomesTheLastBook();
    void savedPositionOfAFinishedBookOpensPageZero();
    void pageListOpensAPageWithoutChangingTheLastBook();
    void actionSheetOverThePageListOffersSettingsAndCancel();
    void bookFromTheCommandLineReturnsToItsFolder();
    void settingsDoneReturnsToTheList();
    void aPathTooLongForTheBuffersIsNotOffered();
    void aPageThatIsNoImageOpensTheNextImage_data();
    void aPageThatIsNoImageOpensTheNextImage();
    void whatCannotBeShownKeepsTheListAndSaysSo_data();
    void whatCannotBeShownKeepsTheListAndSaysSo();
    void pastTheLastPageTheNextBookIsOffered_data();
    void pastTheLastPageTheNextBookIsOffered();
    void naturalOrderRowAndSavedPositionOpenTheSameImage();
    void bookOutsideTheComicsFolderKeepsItsPositionApart();
    void bookOutsideThatCannotBeReadSaysSoInTheWindow();
    void withoutAComicsFolderTheListNamesItAndTheSheetCreatesIt();

private:
    // Declared before m_app because members are destroyed in reverse order: the application goes
    // first, while its folder still exists.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<Application> m_app;
};

// Builds Alpha.zip with 3 pages at the top, "Sub/Text first.zip" with a text file before its 2
// pages, and "Sub/Deeper/Beta.zip" with 2 pages. Two folder levels are the least that shows both
// lists being used and then used again.
void ApplicationTest::init() {
    m_dir = std::make_unique<QTemporaryDir>();
    const QString comics = m_dir->filePath("Comics");
    QDir().mkpath(comics + "/Sub/Deeper");
    QDir().mkpath(m_dir->filePath("state"));
    // Set before the application is made, so that its launch already looks in the temporary
    // folders and not in those of the user running the tests.
    SetHostRoots(comics, m_dir->filePath("state/zizarir"));
    writeBook(comics + "/Alpha.zip", 3);
    writeBook(comics + "/Sub/Text first.zip", 2, true);
    writeBook(comics + "/Sub/Deeper/Beta.zip", 2);
    // These globals keep what the test before left in them, such as a folder path, an open book or
    // a changed switch.
    std::memset(NowFilePath, 0, sizeof NowFilePath);
    IsViewingComic = 0;
    readerSettings = ReaderSettings();
    m_app = std::make_unique<Application>();
    // Launching leaves the startup sheet open, which is why most tests start with press(*m_app, 3)
    // to close it.
    m_app->applicationDidFinishLaunching();
}

void ApplicationTest::cleanup() {
    // The application goes before the folder it works on, and the opened folder that some tests
    // set is cleared so that the next test starts without one.
    m_app.reset();
    m_dir.reset();
    SetOpenedFolder({});
}

void ApplicationTest::launchShowsTheFolderListAndTheStartupSheet() {
    QCOMPARE(m_app->navigationBar()->topItem()->title(), QString("Select file"));
    // The path ends in a slash at launch, but has none once the list is reached again with the
    // back button.
    QCOMPARE(m_app->currentBrowser()->path(), kComics + "/");
    QVERIFY(m_app->tableTransition()->containsView(m_app->currentBrowser()));
    UIAlertSheet *sheet = openSheet(*m_app);
    QVERIFY(sheet);
    QCOMPARE(sheet->title(), QString("Zizarir v0.3m (base Folivo0.7)"));
    QCOMPARE(sheet->numberOfButtons(), 3);
    // tmpAlertSheetId tells which sheet a button number belongs to. tmpAlertDispId is 1 while the
    // folder list is showing and 2 while the page list is.
    QCOMPARE(tmpAlertSheetId, kActionSheetId);
    QCOMPARE(tmpAlertDispId, 1);
    press(*m_app, 3);
    QVERIFY(!openSheet(*m_app));
}

// Two browsers serve any depth: the comics folder is in the first, Sub in the second, Deeper in
// the first again. Going back therefore cannot rely on a browser still holding the parent folder;
// its path has to be set again, which the checks after each pop confirm.
void ApplicationTest::foldersAlternateBetweenTheTwoListsAndBackReturns() {
    press(*m_app, 3);
    FileBrowser *first = m_app->currentBrowser();
    m_app->fileBrowserFileSelected(first, kComics + "/Sub");
    FileBrowser *second = m_app->currentBrowser();
    QVERIFY(second != first);
    m_app->fileBrowserFileSelected(second, kComics + "/Sub/Deeper");
    QCOMPARE(m_app->currentBrowser(), first);
    // One item for each level: "Select file", "Sub" and "Deeper".
    QCOMPARE(m_app->navigationBar()->itemCount(), 3);
    QCOMPARE(m_app->navigationBar()->topItem()->title(), QString("Deeper"));

    m_app->navigationBar()->popNavigationItem();
    QCOMPARE(m_app->currentBrowser(), second);
    QCOMPARE(m_app->currentBrowser()->path(), kComics + "/Sub");
    // NowFilePath has to follow the way back too, not just the list on screen.
    QCOMPARE(QString(NowFilePath), kComics + "/Sub");
    QCOMPARE(m_app->navigationBar()->topItem()->title(), QString("Sub"));
    m_app->navigationBar()->popNavigationItem();
    QCOMPARE(m_app->currentBrowser()->path(), kComics);
    QCOMPARE(m_app->navigationBar()->itemCount(), 1);
}

void ApplicationTest::backAfterABookSheetShowsTheParentFolder() {
    press(*m_app, 3);
    m_app->fileBrowserFileSelected(m_app->currentBrowser(), kComics + "/Sub");
    const QByteArray home = qgetenv("HOME");
    // HOME points at the temporary folder only while the sheet is made, so that the title can
    // shorten the host path to "~". It is put back at once, before any check can end the test
    // early.
    qputenv("HOME", QFile::encodeName(m_dir->path()));
    m_app->fileBrowserFileSelected(m_app->currentBrowser(), kComics + "/Sub/Text first.zip");
    qputenv("HOME", home);
    QCOMPARE(tmpAlertSheetId, kBookSheetId);
    // The book sheet names the book as its user knows it on this computer.
    QCOMPARE(openSheet(*m_app)->title(), QString("~/Comics/Sub/Text first.zip"));
    QCOMPARE(openSheet(*m_app)->numberOfButtons(), 5);
    press(*m_app, 4);
    // One step back from Sub must reach the comics folder. Were the step counted from the book's
    // path, it would end in Sub again.
    m_app->navigationBar()->popNavigationItem();
    QCOMPARE(m_app->currentBrowser()->path(), kComics);
}

// The row numbered after the sheet's buttons (shown above them) names the book's direction;
// chosen, it turns that book's direction alone, keeps it beside Pref.dat, shows the sheet again.
void ApplicationTest::theBookSheetsLastRowTurnsTheBooksDirection() {
    press(*m_app, 3);
    const QString book = kComics + "/Sub/Text first.zip";
    m_app->fileBrowserFileSelected(m_app->currentBrowser(), book);
    QCOMPARE(sheetButton(openSheet(*m_app), 5)->text(), QString("Reading right to left"));
    press(*m_app, 5);
    QCOMPARE(tmpAlertSheetId, kBookSheetId);
    QCOMPARE(sheetButton(openSheet(*m_app), 5)->text(), QString("Reading left to right"));
    // The first row is checked as well, to show that the whole book sheet came back and not some
    // other sheet with a fifth row.
    QCOMPARE(sheetButton(openSheet(*m_app), 1)->text(), QString("Start with saved position"));
    QVERIFY(QFile::exists(m_dir->filePath("state/zizarir/Directions.ini")));
    // Opening the book shows that the stored direction reaches the reader, while the switch for
    // all books keeps its right-to-left value.
    press(*m_app, 2);
    QCOMPARE(BookOf(m_app->imageView()).direction(), ReadingDirection::LeftToRight);
    QVERIFY(!readerSettings.leftToRight);
}

void ApplicationTest::startNewBookSkipsALeadingNonImageAndBecomesTheLastBook() {
    press(*m_app, 3);
    const QString book = kComics + "/Sub/Text first.zip";
    m_app->fileBrowserFileSelected(m_app->currentBrowser(), book);
    press(*m_app, 2);
    // Position 0 is 00.txt, so the book opens at 1, and 1 is also what is stored, not the 0 where
    // the search began.
    QCOMPARE(BookOf(m_app->imageView()).currentPosition(), 1u);
    QCOMPARE(IsViewingComic, 1);
    QCOMPARE(QString(tmpFile), book);
    QVERIFY(m_app->fullScreenTransition()->containsView(m_app->imageView()));
    QCOMPARE(GetPageData(book.toUtf8().constData()).page, 1);

    // Ends the viewing as the image view would report it, without turning any pages.
    m_app->imageViewFileEnd(m_app->imageView(), m_app->imageView());
    QCOMPARE(IsViewingComic, 0);
    QVERIFY(!m_app->fullScreenTransition()->containsView(m_app->imageView()));
}

// kPageFinished is a mark and not a page, so the book starts over at 0. Page 0 of Alpha.zip is an
// image, nothing is stepped past, and the mark stays until a page is turned. In a book whose first
// member is no image, that step replaces the mark.
void ApplicationTest::savedPositionOfAFinishedBookOpensPageZero() {
    press(*m_app, 3);
    const QString book = kComics + "/Alpha.zip";
    SetPageData(book.toUtf8().constData(), kPageFinished);
    m_app->fileBrowserFileSelected(m_app->currentBrowser(), book);
    press(*m_app, 1);
    QCOMPARE(BookOf(m_app->imageView()).currentPosition(), 0u);
    QCOMPARE(GetPageData(book.toUtf8().constData()).page, kPageFinished);
}

void ApplicationTest::pageListOpensAPageWithoutChangingTheLastBook() {
    press(*m_app, 3);
    // Stands for a last book chosen earlier; opening Beta.zip through its page list must leave it
    // alone.
    std::strcpy(tmpFile, "/var/mobile/Media/Comic/Alpha.zip");
    const QString book = kComics + "/Sub/Deeper/Beta.zip";
    m_app->fileBrowserFileSelected(m_app->currentBrowser(), kComics + "/Sub");
    m_app->fileBrowserFileSelected(m_app->currentBrowser(), kComics + "/Sub/Deeper");
    m_app->fileBrowserFileSelected(m_app->currentBrowser(), book);
    press(*m_app, 3);
    QCOMPARE(tmpAlertDispId, 2);
    QVERIFY(m_app->tableTransition()->containsView(m_app->zipBrowser()));
    QCOMPARE(m_app->navigationBar()->topItem()->title(), QString("Beta.zip"));

    // A row of -1 stands for no selection and must open nothing.
    m_app->zipFileBrowserFileSelected(m_app->zipBrowser(), -1);
    QCOMPARE(IsViewingComic, 0);
    m_app->zipFileBrowserFileSelected(m_app->zipBrowser(), 1);
    QCOMPARE(BookOf(m_app->imageView()).currentPosition(), 1u);
    QCOMPARE(IsViewingComic, 1);
    QCOMPARE(QString(tmpFile), kComics + "/Alpha.zip");
    m_app->imageViewFileEnd(m_app->imageView(), m_app->imageView());
    // A book opened from its page list returns there and not to the folder list.
    QVERIFY(m_app->tableTransition()->containsView(m_app->zipBrowser()));

    m_app->navigationBar()->popNavigationItem();  // back to the folder of the book
    QVERIFY(m_app->tableTransition()->containsView(m_app->currentBrowser()));
    QCOMPARE(m_app->currentBrowser()->path(), kComics + "/Sub/Deeper");
    QCOMPARE(tmpAlertDispId, 1);
    m_app->navigationBar()->popNavigationItem();  // and one level up
    QCOMPARE(m_app->currentBrowser()->path(), kComics + "/Sub");
}

// A book named on the command line opens as if it had been chosen in its folder: leaving it
// shows that folder, and the back button climbs to the comics folder.
void ApplicationTest::bookFromTheCommandLineReturnsToItsFolder() {
    // No folder was chosen here, yet the pops below find an item for each level, so opening from
    // launch has to build the whole chain: "Select file", "Sub", "Deeper".
    m_app->openBookFromLaunch((kComics + "/Sub/Deeper/Beta.zip").toUtf8());
    QCOMPARE(IsViewingComic, 1);
    m_app->imageViewFileEnd(m_app->imageView(), m_app->imageView());
    QVERIFY(m_app->tableTransition()->containsView(m_app->currentBrowser()));
    QCOMPARE(m_app->currentBrowser()->path(), kComics + "/Sub/Deeper");
    QCOMPARE(m_app->navigationBar()->topItem()->title(), QString("Deeper"));
    QCOMPARE(tmpAlertDispId, 1);
    m_app->navigationBar()->popNavigationItem();
    QCOMPARE(m_app->currentBrowser()->path(), kComics + "/Sub");
    m_app->navigationBar()->popNavigationItem();
    QCOMPARE(m_app->currentBrowser()->path(), kComics);
    QCOMPARE(m_app->navigationBar()->topItem()->title(), QString("Select file"));
}

void ApplicationTest::actionSheetOverThePageListOffersSettingsAndCancel() {
    press(*m_app, 3);
    m_app->fileBrowserFileSelected(m_app->currentBrowser(), kComics + "/Alpha.zip");
    press(*m_app, 3);
    // The same bar button gives another sheet over the page list, with its own id. Button 1 is
    // settings there, while on the startup sheet it is button 2.
    m_app->navigationBarButtonClicked(m_app->navigationBar(), 0);
    QCOMPARE(tmpAlertSheetId, kPageListActionSheetId);
    QCOMPARE(openSheet(*m_app)->numberOfButtons(), 2);
    press(*m_app, 1);
    QVERIFY(m_app->fullScreenTransition()->containsView(m_app->prefsView()));
}

void ApplicationTest::settingsDoneReturnsToTheList() {
    press(*m_app, 2);
    QVERIFY(m_app->fullScreenTransition()->containsView(m_app->prefsView()));
    // Changed directly, as the settings screen would; the image view has to take it over when the
    // screen reports that it is done.
    prefData.rotationMode = 3;
    m_app->prefsViewDone(m_app->prefsView());
    QCOMPARE(OrientationOf(m_app->imageView()), 3);
    QVERIFY(!m_app->fullScreenTransition()->containsView(m_app->prefsView()));
}

void ApplicationTest::aPathTooLongForTheBuffersIsNotOffered() {
    press(*m_app, 3);
    // A known value, so that a refused path which was still copied, even in part, would show.
    std::strcpy(NowFilePath, "/var/mobile/Media/Comic/Alpha.zip");
    // 23 characters of folder, a slash and 600 more make 624. An empty path, tried next, is
    // refused in the same way.
    m_app->fileBrowserFileSelected(m_app->currentBrowser(), kComics + "/" + QString(600, 'x'));
    QVERIFY(!openSheet(*m_app));
    QCOMPARE(QString(NowFilePath), kComics + "/Alpha.zip");
    m_app->fileBrowserFileSelected(m_app->currentBrowser(), QString());
    QVERIFY(!openSheet(*m_app));
}

namespace {

// How a book is opened: from the book sheet (its button number) or a row of its page list.
enum class OpenBy { SavedPosition = 1, NewBook = 2, PageListRow = 3 };

}  // namespace

// Lets QVariant carry OpenBy, which the test data columns rely on. The macro must stand at global
// scope, so the unnamed namespace is closed before it. The first two values equal the button
// numbers of the book sheet, so int(openBy) can be pressed as it is.
Q_DECLARE_METATYPE(OpenBy)

void ApplicationTest::aPageThatIsNoImageOpensTheNextImage_data() {
    QTest::addColumn<QList<ZipMember>>("members");
    QTest::addColumn<OpenBy>("openBy");
    QTest::addColumn<int>("savedOrRow");  // a saved position of 0 is no entry: a book unread
    QTest::addColumn<int>("shown");       // the page opened, and stored as a turn stores it
    const ZipMember tag{"ComicInfo.xml", "<?xml version=\"1.0\"?><ComicInfo/>"};
    const ZipMember text{"01.txt", "not an image"};
    // Holds only the first 40 bytes of a page but declares the full size, so the member is listed
    // and fails when it is read.
    ZipMember truncated{"01.png", page(1).left(40), false};
    truncated.declaredSize = page(1).size();
    // One byte more than 2 MiB: 2 x 1,048,576 + 1 = 2,097,153.
    const ZipMember overLimit{"02.png", QByteArray(2097153, 'x')};
    const ZipMember first{"Page 001.jpg", page(1)}, second{"Page 002.jpg", page(2)};
    // Library tools put their tag file in the book; it sorts before the pages.
    QTest::newRow("tagged_book_unread_at_its_saved_position")
        << QList<ZipMember>{tag, first, second} << OpenBy::SavedPosition << 0 << 1;
    // The finished mark opens position 0, which is the tag file, so the book steps to 1 and stores
    // 1 over the mark.
    QTest::newRow("tagged_book_finished_at_its_saved_position")
        << QList<ZipMember>{tag, first, second} << OpenBy::SavedPosition << int(kPageFinished) << 1;
    QTest::newRow("tagged_book_as_a_new_book")
        << QList<ZipMember>{tag, first, second} << OpenBy::NewBook << 0 << 1;
    QTest::newRow("saved_position_on_a_damaged_page")
        << QList<ZipMember>{truncated, first} << OpenBy::SavedPosition << 0 << 1;
    // Row 0 is text and row 1 is over the limit, so more than one member has to be passed to reach
    // the image at 2.
    QTest::newRow("page_list_row_not_an_image")
        << QList<ZipMember>{text, overLimit, first} << OpenBy::PageListRow << 0 << 2;
    QTest::newRow("page_list_row_over_the_size_limit")
        << QList<ZipMember>{text, overLimit, first} << OpenBy::PageListRow << 1 << 2;
}

void ApplicationTest::aPageThatIsNoImageOpensTheNextImage() {
    QFETCH(QList<ZipMember>, members);
    QFETCH(OpenBy, openBy);
    QFETCH(int, savedOrRow);
    QFETCH(int, shown);
    const QString path = kComics + "/Tagged.zip";
    const QByteArray key = path.toUtf8();
    ZipBuilder zip;
    for (const ZipMember &member : members) zip.add(member);
    QVERIFY(zip.write(m_dir->filePath("Comics/Tagged.zip")));
    press(*m_app, 3);
    // For 0 nothing is stored, so the book is truly unread and not one with an entry of 0.
    if (openBy == OpenBy::SavedPosition && savedOrRow != 0) {
        SetPageData(key.constData(), savedOrRow);
    }
    m_app->fileBrowserFileSelected(m_app->currentBrowser(), path);
    // The page list takes two steps: button 3 opens the list, then the row opens the page.
    press(*m_app, openBy == OpenBy::PageListRow ? 3 : int(openBy));
    if (openBy == OpenBy::PageListRow) {
        m_app->zipFileBrowserFileSelected(m_app->zipBrowser(), savedOrRow);
    }

    // Stepping past a member that is no image is silent as long as an image follows.
    QVERIFY(!openSheet(*m_app));
    QCOMPARE(IsViewingComic, 1);
    QVERIFY(m_app->fullScreenTransition()->containsView(m_app->imageView()));
    QCOMPARE(BookOf(m_app->imageView()).currentPosition(), uint32_t(shown));
    QCOMPARE(GetPageData(key.constData()).page, shown);
    m_app->imageViewFileEnd(m_app->imageView(), m_app->imageView());
}

void ApplicationTest::whatCannotBeShownKeepsTheListAndSaysSo_data() {
    QTest::addColumn<QList<ZipMember>>("members");  // empty: a file that is no zip archive
    QTest::addColumn<OpenBy>("openBy");
    QTest::addColumn<int>("savedOrRow");
    QTest::addColumn<QString>("notice");
    QTest::addColumn<int>("stored");  // the book's page in Page.dat afterwards; -3 no entry
    const QString bookNotice = "This book cannot be shown.";
    const ZipMember text{"01.txt", "not an image"}, moreText{"02.txt", "nor this"};
    ZipMember truncated{"01.png", page(1).left(40), false};
    truncated.declaredSize = page(1).size();
    const ZipMember overLimit{"02.png", QByteArray(2097153, 'x')};
    const ZipMember image{"03.png", page(3)};
    // Starts at 0, passes both texts and runs off the end, which stores the finished mark just as
    // turning past the last page does.
    QTest::newRow("only_non_images_as_a_new_book_ends_finished")
        << QList<ZipMember>{text, moreText} << OpenBy::NewBook << 0 << bookNotice << kPageFinished;
    QTest::newRow("damaged_members_as_a_new_book_end_finished")
        << QList<ZipMember>{truncated} << OpenBy::NewBook << 0 << bookNotice << kPageFinished;
    // With no archive to read there is no position to store, so the book must gain no entry.
    QTest::newRow("no_zip_archive_as_a_new_book")
        << QList<ZipMember>{} << OpenBy::NewBook << 0 << bookNotice << -3;
    QTest::newRow("no_zip_archive_at_its_saved_position")
        << QList<ZipMember>{} << OpenBy::SavedPosition << 0 << bookNotice << -3;
    // Position 9 in a book of one page is beyond the end rather than on a bad page. Nothing is
    // stepped past, and the stored 9 stays.
    QTest::newRow("saved_position_past_the_end_keeps_it")
        << QList<ZipMember>{image} << OpenBy::SavedPosition << 9 << bookNotice << 9;
    // A page that is no image with no image after it: stepped past, as a turn would, to the end.
    const ZipMember trailing{"99.txt", "no image either"};
    QTest::newRow("saved_position_on_a_last_page_that_is_no_image")
        << QList<ZipMember>{image, trailing} << OpenBy::SavedPosition << 1 << bookNotice
        << kPageFinished;
    QTest::newRow("page_list_row_not_an_image_with_none_after")
        << QList<ZipMember>{image, trailing} << OpenBy::PageListRow << 1 << bookNotice
        << kPageFinished;
}

void ApplicationTest::whatCannotBeShownKeepsTheListAndSaysSo() {
    QFETCH(QList<ZipMember>, members);
    QFETCH(OpenBy, openBy);
    QFETCH(int, savedOrRow);
    QFETCH(QString, notice);
    QFETCH(int, stored);
    const QString path = kComics + "/Odd.zip";
    const QByteArray key = path.toUtf8();
    const QString host = m_dir->filePath("Comics/Odd.zip");
    if (members.isEmpty()) {
        // The file object lives only in this block; its destructor closes the file, so the text is
        // on disk before the application opens it.
        QFile file(host);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("plain text, not an archive");
    } else {
        ZipBuilder zip;
        for (const ZipMember &member : members) zip.add(member);
        QVERIFY(zip.write(host));
    }
    press(*m_app, 3);
    if (openBy == OpenBy::SavedPosition && savedOrRow != 0)
        SetPageData(key.constData(), savedOrRow);
    // Counted after the saved position is stored, so that only an entry added by the opening
    // itself makes a difference.
    const int entriesBefore = PagesCnt;
    m_app->fileBrowserFileSelected(m_app->currentBrowser(), path);
    press(*m_app, openBy == OpenBy::PageListRow ? 3 : int(openBy));
    if (openBy == OpenBy::PageListRow)
        m_app->zipFileBrowserFileSelected(m_app->zipBrowser(), savedOrRow);

    QCOMPARE(IsViewingComic, 0);
    QVERIFY(m_app->fullScreenTransition()->containsView(m_app->mainView()));
    UIAlertSheet *sheet = openSheet(*m_app);
    QVERIFY(sheet);
    QCOMPARE(sheet->title(), notice);
    QCOMPARE(sheet->numberOfButtons(), 1);
    press(*m_app, 1);
    // The notice is the only sheet: closing it leaves the list, with no other sheet behind it.
    QVERIFY(!openSheet(*m_app));
    QVERIFY(m_app->fullScreenTransition()->containsView(m_app->mainView()));
    if (stored == -3) {
        // A missing entry is shown by the count, since the number -3 is only this table's sign for
        // it.
        QCOMPARE(PagesCnt, entriesBefore);
    } else {
        QCOMPARE(GetPageData(key.constData()).page, stored);
    }
}

void ApplicationTest::pastTheLastPageTheNextBookIsOffered_data() {
    QTest::addColumn<bool>("offered");        // the switch "Offer the next book"
    QTest::addColumn<int>("button");          // 1 "Read next", 2 "Back to list"
    QTest::addColumn<bool>("viaHomeCorner");  // left before the end instead
    // A button of 0 in these rows means that no sheet is expected and nothing is pressed.
    QTest::newRow("read_next") << true << 1 << false;
    QTest::newRow("back_to_list") << true << 2 << false;
    QTest::newRow("switched_off") << false << 0 << false;
    QTest::newRow("home_corner_offers_nothing") << true << 0 << true;
}

void ApplicationTest::pastTheLastPageTheNextBookIsOffered() {
    QFETCH(bool, offered);
    QFETCH(int, button);
    QFETCH(bool, viaHomeCorner);
    writeBook(m_dir->filePath("Comics/Gamma.zip"), 1);
    // Set after init(), which puts every reader setting back to its default.
    readerSettings.offerNextBook = offered;
    press(*m_app, 3);
    const QString alpha = kComics + "/Alpha.zip", gamma = kComics + "/Gamma.zip";
    m_app->fileBrowserFileSelected(m_app->currentBrowser(), alpha);
    press(*m_app, 1);
    QCOMPARE(IsViewingComic, 1);
    if (viaHomeCorner) {
        m_app->imageView()->scrollImageFileEnd(nullptr, nullptr);
    } else {
        // Alpha.zip has positions 0, 1 and 2, so two turns reach the last page and the third
        // passes it.
        for (int turn = 0; turn < 3; ++turn) {
            // Each turn waits until the one before is over; QTRY_COMPARE keeps the event loop
            // running meanwhile.
            QTRY_COMPARE(isDoing, uint8_t(0));
            m_app->imageView()->scrollImageFileNext(nullptr, nullptr);
        }
        QTRY_COMPARE(IsViewingComic, 0);
        QCOMPARE(GetPageData(alpha.toUtf8().constData()).page, kPageFinished);  // as ever
    }
    UIAlertSheet *sheet = openSheet(*m_app);
    QCOMPARE(sheet != nullptr, button != 0);
    if (button == 0) return;
    // The title leaves out the folder and the ".zip" ending.
    QCOMPARE(sheet->title(), QString("Next: Gamma"));
    QCOMPARE(sheet->numberOfButtons(), 2);
    press(*m_app, button);
    QVERIFY(!openSheet(*m_app));
    QCOMPARE(IsViewingComic, button == 1 ? 1 : 0);
    // The offer alone does not change the last book: Gamma.zip takes the place of Alpha.zip only
    // once it is opened.
    QCOMPARE(QString(tmpFile), button == 1 ? gamma : alpha);
}

// In natural order the page list's row opens its page, and the position stored for it opens the
// same image once the order is back to code values.
void ApplicationTest::naturalOrderRowAndSavedPositionOpenTheSameImage() {
    const QString path = kComics + "/Numbered.zip";
    ZipBuilder zip;
    // In code order the names are 1.png, 10.png, 2.png, because "." sorts before "0"; in natural
    // order they are 1.png, 2.png, 10.png. They are added in neither order, so the order in the
    // archive cannot pass for a sorted one.
    for (int n : {10, 2, 1}) zip.add(QByteArray::number(n) + ".png", page(n));
    QVERIFY(zip.write(m_dir->filePath("Comics/Numbered.zip")));
    readerSettings.naturalPageOrder = true;
    press(*m_app, 3);
    m_app->fileBrowserFileSelected(m_app->currentBrowser(), path);
    press(*m_app, 3);
    QCOMPARE(m_app->zipBrowser()->files(), QStringList({"1.png", "2.png", "10.png"}));
    // Row 1 is 2.png in natural order, and the turn that follows goes to 10.png at natural
    // position 2. What is stored is its place in code order, 1, so the saved position does not
    // depend on the switch.
    m_app->zipFileBrowserFileSelected(m_app->zipBrowser(), 1);
    QCOMPARE(m_app->imageView()->nextFile(), 0);
    // The reference is read again after the second opening below, so it has to go on naming the
    // book that the image view shows.
    const Book &book = BookOf(m_app->imageView());
    QCOMPARE(book.page(book.currentPosition()).name, QString("10.png"));
    QCOMPARE(GetPageData(path.toUtf8().constData()).page, 1);  // 10.png in code-value order
    m_app->imageViewFileEnd(m_app->imageView(), m_app->imageView());

    readerSettings.naturalPageOrder = false;
    // Leaves the page list, so that the book is chosen and opened anew under the changed order.
    m_app->navigationBar()->popNavigationItem();
    m_app->fileBrowserFileSelected(m_app->currentBrowser(), path);
    press(*m_app, 1);
    QCOMPARE(book.page(book.currentPosition()).name, QString("10.png"));
    QCOMPARE(book.currentPosition(), 1u);
}

void ApplicationTest::bookOutsideTheComicsFolderKeepsItsPositionApart() {
    QDir().mkpath(m_dir->filePath("Downloads"));
    writeBook(m_dir->filePath("Downloads/Out.zip"), 3);
    SetOpenedFolder(m_dir->filePath("Downloads"));
    // A book outside the comics folder is named under kOpenedRoot, which SetOpenedFolder ties to
    // the real folder.
    const QByteArray book = QByteArray(kOpenedRoot) + "/Out.zip";
    const int entriesBefore = PagesCnt;
    m_app->openBookFromLaunch(book);
    QCOMPARE(IsViewingComic, 1);
    QVERIFY(!openSheet(*m_app));
    m_app->imageView()->scrollImageFileNext(nullptr, nullptr);
    QCOMPARE(GetPageData(book.constData()).page, 1);
    // The position can be read back, yet the count of entries is the same: it is held apart from
    // those of the comics folder. The last book is left alone as well.
    QCOMPARE(PagesCnt, entriesBefore);
    QCOMPARE(QByteArray(tmpFile), QByteArray());
    // Escape, or the end of the book, shows the comics folder's list, and offers no next book.
    m_app->imageViewFileEnd(m_app->imageView(), m_app->imageView());
    QCOMPARE(IsViewingComic, 0);
    QCOMPARE(m_app->currentBrowser()->path(), kComics + "/");
    QVERIFY(!openSheet(*m_app));
}

void ApplicationTest::bookOutsideThatCannotBeReadSaysSoInTheWindow() {
    QFile file(m_dir->filePath("notes.cbz"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("plain text, not an archive");
    // Closed by hand because the object lives until the test ends; the text has to be on disk
    // before the book is opened.
    file.close();
    SetOpenedFolder(m_dir->path());
    m_app->openBookFromLaunch(QByteArray(kOpenedRoot) + "/notes.cbz");
    QCOMPARE(IsViewingComic, 0);
    QVERIFY(openSheet(*m_app));
    QCOMPARE(openSheet(*m_app)->title(), QString("This book cannot be shown."));
    QCOMPARE(tmpAlertSheetId, kNoticeSheetId);
}

// "Create folder" makes the folder looked in, parents too, and the list then shows it, empty.
void ApplicationTest::withoutAComicsFolderTheListNamesItAndTheSheetCreatesIt() {
    // init() has already launched with a folder that exists, so the application is started again
    // with a root that does not. "Drive" is missing too, so creating the folder has to make its
    // parent.
    m_app.reset();
    const QString missing = m_dir->filePath("Drive/Comics");
    SetHostRoots(missing, m_dir->filePath("state/zizarir"));
    m_app = std::make_unique<Application>();
    m_app->applicationDidFinishLaunching();
    UIAlertSheet *sheet = openSheet(*m_app);
    QVERIFY(sheet);
    QCOMPARE(tmpAlertSheetId, kComicsFolderSheetId);
    QCOMPARE(sheet->numberOfButtons(), 3);
    const auto note = [this] {
        // Takes the text of the first label not hidden inside the browser. isVisibleTo() asks
        // about the label relative to the browser, so it works even when the window itself is not
        // on screen.
        for (QLabel *label : m_app->currentBrowser()->findChildren<QLabel *>()) {
            if (label->isVisibleTo(m_app->currentBrowser())) return label->text();
        }
        return QString();
    };
    // Only the two ends are compared, as the path between them changes with each temporary folder.
    QVERIFY2(note().startsWith("Folder ") && note().endsWith(" not found"), qPrintable(note()));
    press(*m_app, 1);
    QVERIFY(QFileInfo(missing).isDir());
    QCOMPARE(note(), QString("No books here"));
    QVERIFY(!openSheet(*m_app));
}

// Supplies main() with a QApplication, which the widgets need. The .moc file is included below
// because the class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(ApplicationTest)
#include "application_test.moc"
