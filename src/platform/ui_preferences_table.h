#pragma once
// The toolkit's grouped preferences table: groups of rows, each group under an optional title
// and drawn as a white rounded box on a striped background. Rows are counted from 0 through all
// groups in order (`selectedRow`, `cellAtRowColumn`). The data source's cells become the
// table's children once placed; each is placed at the left edge, keeping its own width. The table
// scrolls vertically by a drag that starts on a row (not on its control) and by the wheel; a row
// touched and released without scrolling is selected, takes the focus when it can (a text row's
// field) and is reported to the delegate. The data source is asked when the table is first shown
// after `reloadData`, or when a cell is asked for, so it may make its cells after calling
// `reloadData`.

#include <QPointer>
#include <QString>
#include <vector>

#include "ui_view.h"

class UIPreferencesTable;
class UIPreferencesTableCell;

class UIPreferencesTableDataSource {
public:
    virtual ~UIPreferencesTableDataSource() = default;
    virtual int numberOfGroupsInPreferencesTable(UIPreferencesTable *table) = 0;
    virtual int preferencesTableNumberOfRowsInGroup(UIPreferencesTable *table, int group) = 0;
    // A null string for a group without a title.
    virtual QString preferencesTableTitleForGroup(UIPreferencesTable *table, int group) = 0;
    // None leaves the row empty.
    virtual UIPreferencesTableCell *preferencesTableCellForRowInGroup(UIPreferencesTable *table,
                                                                      int row, int group) = 0;
    virtual float preferencesTableHeightForRowInGroupWithProposedHeight(UIPreferencesTable *table,
                                                                        int row, int group,
                                                                        float proposed) = 0;
};

class UIPreferencesTableDelegate {
public:
    virtual ~UIPreferencesTableDelegate() = default;
    // A row was touched and released without scrolling; `selectedRow` tells which.
    virtual void tableRowSelected(UIPreferencesTable *table) = 0;
};

class UIPreferencesTable : public UIView {
    Q_OBJECT
public:
    static constexpr float kProposedRowHeight = 44.0f;
    static constexpr int kTopMargin = 10;
    static constexpr int kGroupTitleHeight = 34;
    static constexpr int kGroupGap = 14;
    static constexpr int kDragThreshold = 6;

    explicit UIPreferencesTable(CGRect frame, QWidget *parent = nullptr);

    void setDataSource(UIPreferencesTableDataSource *dataSource) { m_dataSource = dataSource; }
    void setDelegate(UIPreferencesTableDelegate *delegate) { m_delegate = delegate; }
    // Forgets the rows and the selection; the data source is asked again.
    void reloadData();

    int numberOfRows();
    // The cell of a row counted through all groups; column 0 is the only column.
    UIPreferencesTableCell *cellAtRowColumn(int row, int column);
    int selectedRow() const { return m_selectedRow; }
    // The row's rectangle in the table's coordinates at the current scroll position.
    QRect rectOfRow(int row);

    float offset() const { return m_offset; }
    // Scrolls to `offset`, kept between the top and the end of the rows.
    void setOffset(float offset);

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    struct Row {
        int group = 0;
        int top = 0;
        int height = 0;
        QPointer<UIPreferencesTableCell> cell;
    };
    struct Group {
        QString title;
        int titleTop = 0;
        int firstRow = 0;
        int rowCount = 0;
    };

    void ensureLoaded();
    void load();
    void layoutRows();
    int rowAt(float tableY) const;
    float maxOffset() const;
    void paintGroup(QPainter &painter, const Group &group) const;

    UIPreferencesTableDataSource *m_dataSource = nullptr;
    UIPreferencesTableDelegate *m_delegate = nullptr;
    QWidget *m_content;
    std::vector<Group> m_groups;
    std::vector<Row> m_rows;
    int m_contentHeight = 0;
    bool m_needsLoad = true;
    int m_selectedRow = -1;
    float m_offset = 0.0f;

    int m_pressedRow = -1;
    bool m_pressedWasSelected = false;  // its highlight before the press lit it
    bool m_tracking = false;
    bool m_dragging = false;
    float m_pressY = 0.0f;
    float m_pressOffset = 0.0f;
};
