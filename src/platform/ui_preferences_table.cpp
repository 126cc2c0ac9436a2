/*
 * Asks the data source for groups and rows, flattens the rows into one list and stacks them from
 * top to bottom in content coordinates. Loading waits until the table is shown or a caller needs a
 * row, and it ends in the layout, which also runs on a resize. Cells sit on a child widget moved
 * up by the scroll offset, while group titles and boxes are painted on the table itself, so both
 * must round the offset alike. Mouse and wheel input changes that offset or, for a press without a
 * drag, the selection.
 */
#include "ui_preferences_table.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

#include "ui_preferences_table_cell.h"

namespace {

constexpr float kWheelStep = 48.0f;  // points per notch of a mouse wheel

}  // namespace

UIPreferencesTable::UIPreferencesTable(CGRect frame, QWidget *parent)
    : UIView(frame, parent), m_content(new QWidget(this)) {
    m_content->setObjectName("preferencesTableContent");
    setFocusPolicy(Qt::ClickFocus);  // a touch on a plain row ends the editing of a field
}

// A visible table loads at once; a hidden one waits for showEvent or the first lookup. The scroll
// offset is kept and then clamped to the new height by the layout.
void UIPreferencesTable::reloadData() {
    m_needsLoad = true;
    m_selectedRow = -1;
    if (isVisible()) load();
}

void UIPreferencesTable::ensureLoaded() {
    if (m_needsLoad) load();
}

void UIPreferencesTable::load() {
    // Cleared before the data source is asked, so a call it makes back into numberOfRows or
    // cellAtRowColumn doesn't start a second load.
    m_needsLoad = false;
    std::vector<Row> previous = std::move(m_rows);
    m_rows.clear();
    m_groups.clear();
    const int groups = m_dataSource ? m_dataSource->numberOfGroupsInPreferencesTable(this) : 0;
    for (int g = 0; g < groups; ++g) {
        Group group;
        group.title = m_dataSource->preferencesTableTitleForGroup(this, g);
        group.firstRow = int(m_rows.size());
        group.rowCount = std::max(0, m_dataSource->preferencesTableNumberOfRowsInGroup(this, g));
        for (int r = 0; r < group.rowCount; ++r) {
            Row row;
            row.group = g;
            row.height =
                int(std::lround(m_dataSource->preferencesTableHeightForRowInGroupWithProposedHeight(
                    this, r, g, kProposedRowHeight)));
            row.cell = m_dataSource->preferencesTableCellForRowInGroup(this, r, g);
            m_rows.push_back(row);
        }
        m_groups.push_back(group);
    }
    // Cells that left the table stay their owner's; they are only taken off the screen.
    for (const Row &old : previous) {
        // A cell handed out again for another row must not be hidden, so each old cell is compared
        // with the whole new list. The pointer is null for a cell deleted meanwhile.
        const bool kept = std::any_of(m_rows.begin(), m_rows.end(),
                                      [&](const Row &row) { return row.cell == old.cell; });
        if (old.cell && !kept) old.cell->hide();
    }
    layoutRows();
}

// Example: a titled first group with two rows of 44 has its title at 10, its rows at 44 and 88,
// and ends at 132; the next group starts at 146. A negative height takes no room.
void UIPreferencesTable::layoutRows() {
    int y = kTopMargin;
    for (Group &group : m_groups) {
        group.titleTop = y;
        if (!group.title.isEmpty()) y += kGroupTitleHeight;
        for (int i = group.firstRow; i < group.firstRow + group.rowCount; ++i) {
            Row &row = m_rows[i];
            row.top = y;
            y += std::max(0, row.height);
            if (!row.cell) continue;
            // setParent hides a widget, hence the show() below. Cells already placed skip it, so a
            // resize doesn't hide and show them again.
            if (row.cell->parentWidget() != m_content) row.cell->setParent(m_content);
            const float cellWidth = row.cell->frame().size.width;
            row.cell->setFrame(CGRectMake(0, float(row.top), cellWidth, float(row.height)));
            row.cell->show();
        }
        y += kGroupGap;
    }
    m_contentHeight = y;
    // At least as high as the table, so short content still covers it. m_contentHeight must be set
    // before setOffset, whose clamp reads it.
    m_content->setGeometry(0, 0, width(), std::max(m_contentHeight, height()));
    setOffset(m_offset);
    update();
}

int UIPreferencesTable::numberOfRows() {
    ensureLoaded();
    return int(m_rows.size());
}

UIPreferencesTableCell *UIPreferencesTable::cellAtRowColumn(int row, int column) {
    ensureLoaded();
    if (column != 0 || row < 0 || row >= int(m_rows.size())) return nullptr;
    return m_rows[row].cell;
}

QRect UIPreferencesTable::rectOfRow(int row) {
    ensureLoaded();
    if (row < 0 || row >= int(m_rows.size())) return {};
    return QRect(0, m_rows[row].top - int(std::lround(m_offset)), width(), m_rows[row].height);
}

float UIPreferencesTable::maxOffset() const {
    // Content 600 high in a table of 460 scrolls by up to 140. Shorter content gives 0, which
    // keeps the bounds of the clamp in setOffset in order.
    return std::max(0.0f, float(m_contentHeight - height()));
}

void UIPreferencesTable::setOffset(float offset) {
    m_offset = std::clamp(offset, 0.0f, maxOffset());
    m_content->move(0, -int(std::lround(m_offset)));
    update();
}

// Adds the offset to a y in the table to compare it with the row tops. Titles, gaps and rows
// without height match nothing and give -1.
int UIPreferencesTable::rowAt(float tableY) const {
    const float y = tableY + m_offset;
    for (int i = 0; i < int(m_rows.size()); ++i) {
        if (y >= m_rows[i].top && y < m_rows[i].top + m_rows[i].height) return i;
    }
    return -1;
}

void UIPreferencesTable::showEvent(QShowEvent *event) {
    UIView::showEvent(event);
    ensureLoaded();
}

void UIPreferencesTable::resizeEvent(QResizeEvent *event) {
    UIView::resizeEvent(event);
    layoutRows();
}

void UIPreferencesTable::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    // The pinstriped backdrop of the phone's settings screens.
    painter.fillRect(rect(), QColor(0xc5, 0xcc, 0xd4));
    for (int x = 5; x < width(); x += 10)
        painter.fillRect(x, 0, 5, height(), QColor(0xcb, 0xd2, 0xd9));
    painter.translate(0, -std::lround(m_offset));
    painter.setRenderHint(QPainter::Antialiasing);
    for (const Group &group : m_groups) paintGroup(painter, group);
}

// The group's title, then one white rounded box over its rows that draw a background.
void UIPreferencesTable::paintGroup(QPainter &painter, const Group &group) const {
    if (!group.title.isEmpty()) {
        QFont titleFont;
        titleFont.setPixelSize(17);
        titleFont.setBold(true);
        painter.setFont(titleFont);
        const QRect titleRect(UIPreferencesTableCell::kTitleLeft, group.titleTop,
                              width() - 2 * UIPreferencesTableCell::kTitleLeft, kGroupTitleHeight);
        painter.setPen(QColor(255, 255, 255, 180));
        painter.drawText(titleRect.translated(0, 1), Qt::AlignLeft | Qt::AlignVCenter, group.title);
        painter.setPen(QColor(0x4c, 0x56, 0x6c));
        painter.drawText(titleRect, Qt::AlignLeft | Qt::AlignVCenter, group.title);
    }
    std::vector<const Row *> boxed;
    for (int i = group.firstRow; i < group.firstRow + group.rowCount; ++i) {
        const Row &row = m_rows[i];
        if (row.cell && row.cell->drawsBackground() && row.height > 0) boxed.push_back(&row);
    }
    if (boxed.empty()) return;
    const int inset = UIPreferencesTableCell::kGroupInset;
    // The half points put the one-point outline on whole pixels. Rows at 44 and 88, both 44 high,
    // give a box from 44.5 to 131.5 with a separator at 88.5. A row without background between two
    // boxed ones lies inside the box too.
    const QRectF box(inset + 0.5, boxed.front()->top + 0.5, width() - 2 * inset - 1.0,
                     boxed.back()->top + boxed.back()->height - boxed.front()->top - 1.0);
    QPainterPath path;
    path.addRoundedRect(box, 9, 9);
    painter.fillPath(path, Qt::white);
    painter.setPen(QPen(QColor(0xa8, 0xab, 0xae), 1.0));
    for (size_t i = 1; i < boxed.size(); ++i) {
        const qreal y = boxed[i]->top + 0.5;
        painter.drawLine(QPointF(box.left(), y), QPointF(box.right(), y));
    }
    painter.drawPath(path);
}

void UIPreferencesTable::mousePressEvent(QMouseEvent *event) {
    if (event->button() != Qt::LeftButton) return event->ignore();
    ensureLoaded();
    m_tracking = true;
    m_dragging = false;
    m_pressY = float(event->position().y());
    m_pressOffset = m_offset;
    m_pressedRow = rowAt(m_pressY);
    if (UIPreferencesTableCell *cell = cellAtRowColumn(m_pressedRow, 0)) {
        m_pressedWasSelected = cell->isSelected();
        cell->setSelected(true);
    }
}

void UIPreferencesTable::mouseMoveEvent(QMouseEvent *event) {
    if (!m_tracking) return event->ignore();
    const float dy = float(event->position().y()) - m_pressY;
    // The threshold counts until the drag starts; after that, a return to the press point still
    // scrolls and the release selects nothing.
    if (!m_dragging && std::fabs(dy) < kDragThreshold) return;
    if (!m_dragging) {
        m_dragging = true;
        // A drag is no touch on the row: it looks as it did before the press, even when it is
        // the selected row and its delegate had turned its highlight off.
        if (UIPreferencesTableCell *cell = cellAtRowColumn(m_pressedRow, 0)) {
            cell->setSelected(m_pressedWasSelected);
        }
    }
    setOffset(m_pressOffset - dy);
}

void UIPreferencesTable::mouseReleaseEvent(QMouseEvent *event) {
    if (!m_tracking || event->button() != Qt::LeftButton) return event->ignore();
    m_tracking = false;
    if (m_dragging || m_pressedRow < 0) return;
    if (m_selectedRow != m_pressedRow) {
        if (UIPreferencesTableCell *old = cellAtRowColumn(m_selectedRow, 0))
            old->setSelected(false);
    }
    m_selectedRow = m_pressedRow;
    UIPreferencesTableCell *cell = cellAtRowColumn(m_selectedRow, 0);
    // A text row with a value has a focus policy and passes the focus through its proxy to the
    // field. For a row without one the table takes the focus.
    if (cell && cell->focusPolicy() != Qt::NoFocus) {
        cell->setFocus(Qt::MouseFocusReason);
    } else {
        setFocus(Qt::MouseFocusReason);
    }
    if (m_delegate) m_delegate->tableRowSelected(this);
}

void UIPreferencesTable::wheelEvent(QWheelEvent *event) {
    const QPoint pixels = event->pixelDelta();
    // Qt reports 120 units for a usual wheel notch, so 240 gives 2 notches, or 96 points. Devices
    // that report pixels are followed point for point. A positive delta scrolls toward the top.
    const float delta =
        !pixels.isNull() ? float(pixels.y()) : float(event->angleDelta().y()) / 120.0f * kWheelStep;
    setOffset(m_offset - delta);
    event->accept();
}
