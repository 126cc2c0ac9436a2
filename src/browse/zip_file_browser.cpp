/*
 * Lists a book archive as table rows whose index is the page index. reloadData reads the page
 * list, keeps the names for the table's callbacks and hands the pages to the thumbnail maker,
 * which calls back through rowRank to learn what is wanted first. A cell asks for its picture
 * while it is built; a picture not ready then arrives through thumbnailMade.
 */
#include "zip_file_browser.h"

#include "browser_table.h"
#include "ns_path.h"
#include "page_list.h"
#include "page_thumbnails.h"
#include "reader_settings.h"
#include "ui_image_and_text_table_cell.h"

ZipFileBrowser::ZipFileBrowser(CGRect frame, QWidget *parent)
    : UIView(frame, parent), _table(MakeBrowserTable(this, this, this)) {}

void ZipFileBrowser::setPath(const QString &path) {
    // Another book starts at the top; setting the same path again reads the archive afresh and
    // leaves the offset alone.
    if (path != _path) _table->setOffset(0.0f);
    _path = path;
    reloadData();
}

void ZipFileBrowser::setThumbnails(PageThumbnails *thumbnails) {
    // Without this the former maker's row numbers would still reach this list.
    if (m_thumbnails) disconnect(m_thumbnails, nullptr, this, nullptr);
    m_thumbnails = thumbnails;
    if (thumbnails)
        connect(thumbnails, &PageThumbnails::made, this, &ZipFileBrowser::thumbnailMade);
}

bool ZipFileBrowser::showsThumbnails() const {
    return m_thumbnails && readerSettings.pageThumbnails;
}

// The same page list as the viewer's, so the row chosen here is the page opened there.
void ZipFileBrowser::reloadData() {
    _files.clear();
    std::vector<BookPage> pages;
    if (const std::unique_ptr<Archive> archive = OpenBookArchive(_path)) {
        pages = ReadPageList(*archive, ChosenPageOrder());
        for (const BookPage &page : pages) _files.append(page.name);
    }
    _rowCount = int(_files.size());
    // Before the table reloads: the cells ask for pictures by row, and the maker would otherwise
    // answer from the previous book's pages.
    if (m_thumbnails) {
        if (showsThumbnails()) {
            m_thumbnails->setBook(_path, std::move(pages), devicePixelRatioF(),
                                  [this](int row) { return rowRank(row); });
        } else {
            m_thumbnails->clear();
        }
    }
    _table->reloadData();
}

void ZipFileBrowser::remakePictures() {
    if (showsThumbnails()) reloadData();
}

int ZipFileBrowser::rowRank(int row) const {
    // A rank of -1 takes the row out of the maker's queue; its cell asks again when rebuilt.
    if (!_table->visibleCellForRow(row)) return -1;
    return _table->rectOfRow(row).intersects(QRectF(_table->rect())) ? 0 : 1;
}

int ZipFileBrowser::numberOfRowsInTable(UITable *) {
    return _rowCount;
}

UITableCell *ZipFileBrowser::tableCellForRowColumn(UITable *, int row, UITableColumn *) {
    if (row < 0 || row >= _files.size()) return nullptr;
    auto *cell = new UIImageAndTextTableCell;
    cell->setTitle(lastPathComponent(_files.at(row)));
    if (showsThumbnails()) {
        cell->iconImageView()->setFrame(kThumbnailFrame);
        cell->setImageFrameReserved(true);
        showThumbnail(cell, row);
    }
    return cell;
}

// The picture when it is made; otherwise it is asked for, and comes with thumbnailMade.
void ZipFileBrowser::showThumbnail(UIImageAndTextTableCell *cell, int row) {
    QImage picture;
    if (m_thumbnails->picture(row, &picture) != PageThumbnails::Picture::Made) return;
    // Pixels to logical size: a 60 by 80 picture at ratio 2 is shown 30 by 40.
    const qreal ratio = devicePixelRatioF();
    cell->setImage(UIImage(
        picture, CGSizeMake(float(picture.width() / ratio), float(picture.height() / ratio))));
}

void ZipFileBrowser::thumbnailMade(int row) {
    // Null when the row's cell is gone, and the picture then waits in the maker.
    if (auto *cell = qobject_cast<UIImageAndTextTableCell *>(_table->visibleCellForRow(row))) {
        showThumbnail(cell, row);
    }
}

void ZipFileBrowser::tableRowSelected(UITable *table) {
    if (_delegate) _delegate->zipFileBrowserFileSelected(this, table->selectedRow());
}
