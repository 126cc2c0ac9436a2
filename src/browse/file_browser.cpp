#include "file_browser.h"

#include <QLabel>

#include "browser_table.h"
#include "bundle.h"
#include "file_manager.h"
#include "host_paths.h"
#include "localization.h"
#include "next_book.h"
#include "ns_path.h"
#include "page_counts.h"
#include "page_data.h"
#include "path_bytes.h"
#include "reading_state.h"
#include "ui_image_and_text_table_cell.h"

namespace {

constexpr int kEmptyNoteHeight = 44;  // one row
constexpr int kNoteMargin = 16;       // both sides together

UIImage bundleIcon(const char *name) {
    return UIImage::imageAtPath(BundlePathForResource(QString::fromLatin1(name), "png"));
}

// The one line an empty folder shows in its first row's place; shown until there are rows.
QLabel *makeEmptyNote(QWidget *browser) {
    auto *note = new QLabel(Localized("No books here"), browser);
    note->setAlignment(Qt::AlignCenter);
    note->setStyleSheet(QStringLiteral("color: #8e8e93; font-size: 17px;"));
    note->setAttribute(Qt::WA_TransparentForMouseEvents);
    note->setGeometry(0, 0, browser->width(), kEmptyNoteHeight);
    return note;
}

}  // namespace

FileBrowser::FileBrowser(CGRect frame, QWidget *parent)
    : UIView(frame, parent),
      _table(MakeBrowserTable(this, this, this)),
      _folder(bundleIcon("folder")),
      _books(bundleIcon("books")),
      _booksf(bundleIcon("booksf")),
      _bookss(bundleIcon("bookss")),
      _emptyNote(makeEmptyNote(this)) {}

void FileBrowser::resizeEvent(QResizeEvent *event) {
    UIView::resizeEvent(event);
    _emptyNote->resize(width(), kEmptyNoteHeight);
}

void FileBrowser::setExtensions(const QStringList &extensions) {
    _extensions = extensions;
}

void FileBrowser::addExtension(const QString &extension) {
    const QString lower = extension.toLower();
    if (!_extensions.contains(lower)) _extensions.append(lower);
}

void FileBrowser::setPath(const QString &path) {
    // Another folder starts at its first row; the same folder keeps its scroll position, with or
    // without a trailing "/".
    if (stringByStandardizingPath(path) != stringByStandardizingPath(_path)) {
        _table->setOffset(0.0f);
    }
    _path = path;
    reloadData();
}

void FileBrowser::reloadData() {
    NSFileManager *manager = NSFileManager::defaultManager();
    const QList<DirectoryEntry> entries = manager->directoryEntriesAtPath(_path);
    if (!manager->fileExistsAtPath(_path)) {
        // Rows listed before stay; a list that never had any says where it looked.
        if (_rowCount == 0) {
            const QString folder = HostPathForDisplay(stringByStandardizingPath(_path));
            showNote(Localized("Folder %1 not found").arg(folder));
        }
        return;
    }
    showNote(Localized("No books here"));
    _files.clear();
    for (const DirectoryEntry &entry : entries) {
        if (FolderListShows(entry, _extensions)) _files.append(entry.name);
    }
    _rowCount = int(_files.size());
    _emptyNote->setVisible(_rowCount == 0);
    _table->reloadData();
}

// One line: a long folder name loses its middle, measured in the note's own font (its style
// sheet's, once polished).
void FileBrowser::showNote(const QString &text) {
    _emptyNote->ensurePolished();
    _emptyNote->setText(_emptyNote->fontMetrics().elidedText(text, Qt::ElideMiddle,
                                                             _emptyNote->width() - kNoteMargin));
}

// The same string is the key of the book's reading position, when its row is drawn and when
// the book is opened from it.
QString FileBrowser::fullPathOfRow(int row) const {
    return stringByAppendingPathComponent(_path, _files.at(row));
}

QString FileBrowser::selectedFile() const {
    const int row = _table->selectedRow();
    if (row < 0 || row >= _files.size()) return QString();
    return fullPathOfRow(row);
}

int FileBrowser::numberOfRowsInTable(UITable *) {
    return _rowCount;
}

UITableCell *FileBrowser::tableCellForRowColumn(UITable *, int row, UITableColumn *) {
    if (row < 0 || row >= _files.size()) return nullptr;
    auto *cell = new UIImageAndTextTableCell;
    const QString &name = _files.at(row);
    const QString fullPath = fullPathOfRow(row);
    bool isDirectory = false;
    const bool isFolder =
        NSFileManager::defaultManager()->fileExistsAtPathIsDirectory(fullPath, &isDirectory) &&
        isDirectory;
    // A folder's name is its own ("Mr. X"); a book's loses its extension. Long names lose their
    // middle, so the volume numbers at their ends stay apart.
    cell->setTitle(DisplayablePath(isFolder ? name : stringByDeletingPathExtension(name)));
    cell->setTitleElideMode(Qt::ElideMiddle);
    if (isFolder) {
        cell->setShowDisclosure(true);
        cell->setImage(_folder);
        cell->iconImageView()->setFrame(CGRectMake(-10.0f, 0.0f, 32.0f, 32.0f));
    } else {
        // A file, or an entry gone since the listing: a book, marked by its reading state.
        cell->setImage(bookIcon(fullPath));
        cell->iconImageView()->setFrame(CGRectMake(-10.0f, 0.0f, 12.0f, 12.0f));
        showProgress(cell, fullPath);
    }
    return cell;
}

const UIImage &FileBrowser::bookIcon(const QString &fullPath) const {
    switch (ReadingStateOfBook(fullPath)) {
        case ReadingState::Unread:
            return _books;
        case ReadingState::Finished:
            return _booksf;
        case ReadingState::InProgress:
            break;
    }
    return _bookss;
}

void FileBrowser::setPageCounts(PageCounts *counts) {
    if (_pageCounts) disconnect(_pageCounts, nullptr, this, nullptr);
    _pageCounts = counts;
    if (counts) connect(counts, &PageCounts::counted, this, &FileBrowser::countArrived);
}

// Only a book with a page stored: unread and finished books, and books without an entry, show
// their icon alone.
void FileBrowser::showProgress(UIImageAndTextTableCell *cell, const QString &fullPath) {
    if (!_pageCounts) return;
    const QByteArray key = PathBytes(fullPath);
    if (key.size() >= kBookPathSize) return;
    const PageEntry entry = GetPageData(key.constData());
    if (entry.key == 0 || entry.page < 0) return;
    const std::optional<int> count = _pageCounts->pageCount(fullPath);
    if (count && *count > 0) {
        const int page = _pageCounts->readingPlace(fullPath, entry.page);
        cell->setProgress(float(page + 1) / float(*count));
    }
}

void FileBrowser::countArrived(const QString &fullPath) {
    const qsizetype row = _files.indexOf(lastPathComponent(fullPath));
    if (row < 0 || fullPathOfRow(int(row)) != fullPath) return;
    if (auto *cell = qobject_cast<UIImageAndTextTableCell *>(_table->visibleCellForRow(int(row)))) {
        showProgress(cell, fullPath);
    }
}

void FileBrowser::tableRowSelected(UITable *) {
    if (_delegate) _delegate->fileBrowserFileSelected(this, selectedFile());
}
