#pragma once
// The list of one folder of the comics tree: a row per folder, whatever its name, and per file
// whose extension is accepted, in the file manager's order; an empty folder shows one line that
// says so, and a missing one a line that names it. A touched row is reported to the delegate as the
// entry's full path.

#include <QStringList>

class QLabel;

#include "ui_image.h"
#include "ui_table.h"

class FileBrowser;
class PageCounts;
class UIImageAndTextTableCell;

class FileBrowserDelegate {
public:
    virtual ~FileBrowserDelegate() = default;
    // `path` is the chosen row's full path; a null string when no row is selected.
    virtual void fileBrowserFileSelected(FileBrowser *browser, const QString &path) = 0;
};

class FileBrowser : public UIView, public UITableDataSource, public UITableDelegate {
    Q_OBJECT
public:
    explicit FileBrowser(CGRect frame, QWidget *parent = nullptr);

    // Replaces the accepted extensions as given; an entry's side is lower-cased when compared,
    // so an extension in capitals never matches. Does not reload.
    void setExtensions(const QStringList &extensions);
    // Adds the lower-cased extension unless the list has it already. Does not reload.
    void addExtension(const QString &extension);
    const QStringList &extensions() const { return _extensions; }

    // Shows the folder at this logical path.
    void setPath(const QString &path);
    QString path() const { return _path; }
    // Lists the folder again: every folder, and the files whose extension is accepted. A folder
    // that does not exist leaves the previous rows; with none, the list's line names the folder.
    void reloadData();
    void setDelegate(FileBrowserDelegate *delegate) { _delegate = delegate; }
    // Where a book in progress finds its page count, to show how far it is read; none shows
    // nothing of it.
    void setPageCounts(PageCounts *counts);

    // The full path of the selected row; a null string when none is selected.
    QString selectedFile() const;
    const QStringList &files() const { return _files; }
    UITable *table() const { return _table; }

    int numberOfRowsInTable(UITable *table) override;
    // A folder row (folder icon, disclosure mark) or a book row (its reading-state icon).
    UITableCell *tableCellForRowColumn(UITable *table, int row, UITableColumn *column) override;
    void tableRowSelected(UITable *table) override;

protected:
    // The empty folder's note spans the width the screen gives the list.
    void resizeEvent(QResizeEvent *event) override;

private:
    QString fullPathOfRow(int row) const;
    // The line shown while there are no rows.
    void showNote(const QString &text);
    const UIImage &bookIcon(const QString &fullPath) const;
    // The line under a book's title that shows how far it is read, once its count is known.
    void showProgress(UIImageAndTextTableCell *cell, const QString &fullPath);
    void countArrived(const QString &fullPath);

    QStringList _extensions;
    QStringList _files;  // entry names, not full paths
    UITable *_table;
    QString _path;
    int _rowCount = 0;
    FileBrowserDelegate *_delegate = nullptr;
    UIImage _folder;
    UIImage _books;
    UIImage _booksf;
    UIImage _bookss;
    QLabel *_emptyNote;
    PageCounts *_pageCounts = nullptr;  // shown while there are no rows
};
