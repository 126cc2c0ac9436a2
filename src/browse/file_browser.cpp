#include "file_browser.h"

#include "browser_table.h"
#include "bundle.h"
#include "file_manager.h"
#include "ns_path.h"
#include "path_bytes.h"
#include "reading_state.h"
#include "ui_image_and_text_table_cell.h"

namespace {

UIImage bundleIcon(const char *name) {
    return UIImage::imageAtPath(BundlePathForResource(QString::fromLatin1(name), "png"));
}

}  // namespace

FileBrowser::FileBrowser(CGRect frame, QWidget *parent)
    : UIView(frame, parent),
      _table(MakeBrowserTable(this, this, this)),
      _folder(bundleIcon("folder")),
      _books(bundleIcon("books")),
      _booksf(bundleIcon("booksf")),
      _bookss(bundleIcon("bookss")) {}

void FileBrowser::setExtensions(const QStringList &extensions) {
    _extensions = extensions;
}

void FileBrowser::addExtension(const QString &extension) {
    const QString lower = extension.toLower();
    if (!_extensions.contains(lower)) _extensions.append(lower);
}

void FileBrowser::setPath(const QString &path) {
    // Another folder starts at its first row; the same folder keeps its scroll position.
    if (path != _path) _table->setOffset(0.0f);
    _path = path;
    reloadData();
}

void FileBrowser::reloadData() {
    NSFileManager *manager = NSFileManager::defaultManager();
    const QStringList contents = manager->directoryContentsAtPath(_path);
    if (!manager->fileExistsAtPath(_path)) return;
    _files.clear();
    for (const QString &name : contents) {
        if (_extensions.isEmpty() || _extensions.contains(pathExtension(name).toLower())) {
            _files.append(name);
        }
    }
    _rowCount = int(_files.size());
    _table->reloadData();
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
    cell->setTitle(DisplayablePath(stringByDeletingPathExtension(_files.at(row))));
    const QString fullPath = fullPathOfRow(row);
    bool isDirectory = false;
    if (NSFileManager::defaultManager()->fileExistsAtPathIsDirectory(fullPath, &isDirectory) &&
        isDirectory) {
        cell->setShowDisclosure(true);
        cell->setImage(_folder);
        cell->iconImageView()->setFrame(CGRectMake(-10.0f, 0.0f, 32.0f, 32.0f));
    } else {
        // A file, or an entry gone since the listing: a book, marked by its reading state.
        cell->setImage(bookIcon(fullPath));
        cell->iconImageView()->setFrame(CGRectMake(-10.0f, 0.0f, 12.0f, 12.0f));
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

void FileBrowser::tableRowSelected(UITable *) {
    if (_delegate) _delegate->fileBrowserFileSelected(this, selectedFile());
}
