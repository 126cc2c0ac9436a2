#pragma once
// The pages of one book archive as a list, in page order, so that a row index is a page
// index. A touched row is reported to the delegate by its index. With the "Page thumbnails"
// switch on, each row shows a small picture of its page beside its name, once it is made.

#include <QStringList>

#include "ui_table.h"

class PageThumbnails;
class UIImageAndTextTableCell;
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
    // The frame of a row's picture, in the cell's icon coordinates (see UIImageAndTextTableCell).
    static constexpr CGRect kThumbnailFrame{{-10.0f, 0.0f}, {30.0f, 40.0f}};

    explicit ZipFileBrowser(CGRect frame, QWidget *parent = nullptr);

    // Lists the archive at this logical path.
    void setPath(const QString &path);
    QString path() const { return _path; }
    // Reads the archive's page list again; no rows when it cannot be opened as an archive.
    void reloadData();
    void setDelegate(ZipFileBrowserDelegate *delegate) { _delegate = delegate; }
    // Where the rows' pictures come from; none, as at first, shows no pictures.
    void setThumbnails(PageThumbnails *thumbnails);
    // The screen's density changed: the rows' pictures are made again for its pixels.
    void remakePictures();

    // The page names: full member names, in page order.
    const QStringList &files() const { return _files; }
    UITable *table() const { return _table; }

    int numberOfRowsInTable(UITable *table) override;
    // A row titled with the last component of the member's name.
    UITableCell *tableCellForRowColumn(UITable *table, int row, UITableColumn *column) override;
    void tableRowSelected(UITable *table) override;

private:
    bool showsThumbnails() const;
    // 0 for a row on screen, 1 for one the table holds near it, -1 for any other.
    int rowRank(int row) const;
    void thumbnailMade(int row);
    void showThumbnail(UIImageAndTextTableCell *cell, int row);

    QStringList _files;
    UITable *_table;
    QString _path;
    int _rowCount = 0;
    ZipFileBrowserDelegate *_delegate = nullptr;
    PageThumbnails *m_thumbnails = nullptr;
};
