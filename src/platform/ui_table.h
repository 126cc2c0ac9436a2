#pragma once
// A scrolling list of rows in one column. The data source gives the row count, the row heights
// and a new cell per row; cells are made only for rows on screen and dropped once they are far
// out of view, so a list of thousands of rows opens at once. One finger (the mouse, or a touch)
// scrolls it with a glide after release; a row touched and released without scrolling is
// selected and reported to the delegate.

#include <QElapsedTimer>
#include <QPointF>
#include <QTimer>
#include <map>
#include <memory>
#include <vector>

#include "ui_table_column.h"
#include "ui_view.h"

class UITable;
class UITableCell;

class UITableDataSource {
public:
    virtual ~UITableDataSource() = default;
    virtual int numberOfRowsInTable(UITable *table) = 0;
    // A new cell for the row; the table owns it from then on.
    virtual UITableCell *tableCellForRowColumn(UITable *table, int row, UITableColumn *column) = 0;
    virtual float tableHeightForRow(UITable *table, int row);
};

class UITableDelegate {
public:
    virtual ~UITableDelegate() = default;
    // A row was touched and released without scrolling; `selectedRow` tells which.
    virtual void tableRowSelected(UITable *table) = 0;
};

class UITable : public UIView {
    Q_OBJECT
public:
    static constexpr float kDefaultRowHeight = 44.0f;

    explicit UITable(CGRect frame, QWidget *parent = nullptr);

    void addTableColumn(std::unique_ptr<UITableColumn> column);
    void setDataSource(UITableDataSource *dataSource) { m_dataSource = dataSource; }
    void setDelegate(UITableDelegate *delegate) { m_delegate = delegate; }
    // 0 none, 1 a thin line between rows.
    void setSeparatorStyle(int style);
    // Asks the data source again for everything; clears the selection, keeps the scroll position
    // where the new rows allow it.
    void reloadData();

    int numberOfRows() const { return int(m_rowTops.size()) - 1; }
    int selectedRow() const { return m_selectedRow; }
    // The row's rectangle in the table's coordinates at the current scroll position.
    QRectF rectOfRow(int row) const;
    // The cell the table holds for the row, or none when the row is not near the screen.
    UITableCell *visibleCellForRow(int row) const;
    int cellCount() const { return int(m_cells.size()); }

    float offset() const { return m_offset; }
    // Scrolls to `offset`, kept inside the rows.
    void setOffset(float offset);
    bool isGliding() const { return m_glide.isActive(); }

protected:
    // Rows are drawn anew each time the table comes back on screen, so what they show follows
    // whatever changed while it was away; the rows themselves and the position stay.
    void showEvent(QShowEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    class Indicator;
    float contentHeight() const { return m_rowTops.back(); }
    float maxOffset() const;
    int rowAtOffset(float y) const;
    // The first row whose bottom lies below `y`; the row count when there is none.
    int firstRowEndingBelow(float y) const;
    void moveTo(float offset);
    void layoutCells();
    void dropCellsOutside(float top, float bottom);
    void createCellsInside(float top, float bottom);
    void setPressedRow(int row);
    void trackVelocity(float offset);
    void glideStep();
    void stopGlide();

    std::vector<std::unique_ptr<UITableColumn>> m_columns;
    UITableDataSource *m_dataSource = nullptr;
    UITableDelegate *m_delegate = nullptr;
    std::vector<float> m_rowTops{0.0f};  // the top of each row, then the end of the last one
    std::map<int, UITableCell *> m_cells;
    int m_separatorStyle = 0;
    int m_selectedRow = -1;
    int m_pressedRow = -1;
    float m_offset = 0.0f;

    // One finger: where it went down, whether it has scrolled, and its speed.
    bool m_tracking = false;
    bool m_dragging = false;
    QPointF m_pressPos;
    float m_pressOffset = 0.0f;
    float m_velocity = 0.0f;  // points per millisecond, towards larger offsets
    float m_lastOffset = 0.0f;
    QElapsedTimer m_moveClock;

    QTimer m_glide;
    QElapsedTimer m_frameClock;
    Indicator *m_indicator;
};
