#pragma once
// The pages of one book archive as a list, in page order, so that a row index is a page
// index. A touched row is reported to the delegate by its index.

#include <QStringList>

#include "ui_table.h"

class ZipFileBrowser;

class ZipFileBrowserDelegate {
public:
    virtual ~ZipFileBrowserDelegate() = default;
    // `row` is the chosen page index, or -1 when no row is selected.
    virtual void zipFileBrowserFileSelected(ZipFileBrowser *browser, int row) = 0;
};

class ZipFileBrowser : public UIView, public UITableDataSource, public UITableDelegate {
    Q_OBJECT
public:
    explicit ZipFileBrowser(CGRect frame, QWidget *parent = nullptr);

    // Lists the archive at this logical path.
    void setPath(const QString &path);
    QString path() const { return _path; }
    // Reads the archive's page list again; no rows when it cannot be opened as an archive.
    void reloadData();
    void setDelegate(ZipFileBrowserDelegate *delegate) { _delegate = delegate; }

    // The page names: full member names, in page order.
    const QStringList &files() const { return _files; }
    UITable *table() const { return _table; }

    int numberOfRowsInTable(UITable *table) override;
    // A row titled with the last component of the member's name.
    UITableCell *tableCellForRowColumn(UITable *table, int row, UITableColumn *column) override;
    void tableRowSelected(UITable *table) override;

private:
    QStringList _files;
    UITable *_table;
    QString _path;
    int _rowCount = 0;
    ZipFileBrowserDelegate *_delegate = nullptr;
};
