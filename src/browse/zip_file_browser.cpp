#include "zip_file_browser.h"

#include "browser_table.h"
#include "ns_path.h"
#include "page_list.h"
#include "ui_image_and_text_table_cell.h"

ZipFileBrowser::ZipFileBrowser(CGRect frame, QWidget *parent)
    : UIView(frame, parent), _table(MakeBrowserTable(this, this, this)) {}

void ZipFileBrowser::setPath(const QString &path) {
    if (path != _path) _table->setOffset(0.0f);
    _path = path;
    reloadData();
}

// The same page list as the viewer's, so the row chosen here is the page opened there.
void ZipFileBrowser::reloadData() {
    _files.clear();
    if (const std::unique_ptr<Archive> archive = OpenBookArchive(_path)) {
        for (const BookPage &page : ReadPageList(*archive, ChosenPageOrder()))
            _files.append(page.name);
    }
    _rowCount = int(_files.size());
    _table->reloadData();
}

int ZipFileBrowser::numberOfRowsInTable(UITable *) {
    return _rowCount;
}

UITableCell *ZipFileBrowser::tableCellForRowColumn(UITable *, int row, UITableColumn *) {
    if (row < 0 || row >= _files.size()) return nullptr;
    auto *cell = new UIImageAndTextTableCell;
    cell->setTitle(lastPathComponent(_files.at(row)));
    return cell;
}

void ZipFileBrowser::tableRowSelected(UITable *table) {
    if (_delegate) _delegate->zipFileBrowserFileSelected(this, table->selectedRow());
}
