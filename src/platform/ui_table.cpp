#include "ui_table.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

#include "ui_table_cell.h"

namespace {

constexpr float kDragThreshold = 6.0f;        // points a finger moves before the list scrolls
constexpr int kFrameMs = 16;                  // one glide frame
constexpr float kDecelerationPerMs = 0.998f;  // the glide speed's factor per millisecond
constexpr float kMinGlideSpeed = 0.02f;       // points per millisecond below which a glide ends
constexpr float kSpringPerFrame = 0.8f;       // what remains of an overshoot after one frame
constexpr qint64 kRestBeforeReleaseMs = 100;  // a finger resting this long releases without glide
constexpr float kWheelPointsPerDegree = 4.0f;

}  // namespace

float UITableDataSource::tableHeightForRow(UITable *, int) {
    return UITable::kDefaultRowHeight;
}

// The thin bar at the right edge that shows where the visible rows are while the list moves.
class UITable::Indicator : public QWidget {
public:
    explicit Indicator(UITable *table) : QWidget(table), m_table(table) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        hide();
    }

protected:
    void paintEvent(QPaintEvent *) override {
        const float content = m_table->contentHeight();
        const float visible = float(height());
        if (content <= visible) return;
        const float thumb = std::max(24.0f, visible * visible / content);
        const float travel = std::clamp(m_table->m_offset / m_table->maxOffset(), 0.0f, 1.0f);
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0, 0, 0, 110));
        painter.drawRoundedRect(
            QRectF(width() - 6.0, 2.0 + travel * (visible - thumb - 4.0f), 3.5, thumb), 1.75, 1.75);
    }

private:
    UITable *m_table;
};

UITable::UITable(CGRect frame, QWidget *parent)
    : UIView(frame, parent), m_indicator(new Indicator(this)) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_glide.setInterval(kFrameMs);
    m_glide.setTimerType(Qt::PreciseTimer);
    connect(&m_glide, &QTimer::timeout, this, &UITable::glideStep);
    m_indicator->setGeometry(rect());
}

void UITable::addTableColumn(std::unique_ptr<UITableColumn> column) {
    m_columns.push_back(std::move(column));
}

void UITable::setSeparatorStyle(int style) {
    m_separatorStyle = style;
    layoutCells();
}

void UITable::reloadData() {
    stopGlide();
    m_pressedRow = -1;
    m_selectedRow = -1;
    for (auto &[row, cell] : m_cells) delete cell;
    m_cells.clear();
    const int rows = m_dataSource ? std::max(0, m_dataSource->numberOfRowsInTable(this)) : 0;
    m_rowTops.assign(1, 0.0f);
    m_rowTops.reserve(size_t(rows) + 1);
    for (int row = 0; row < rows; ++row) {
        const float height = std::max(0.0f, m_dataSource->tableHeightForRow(this, row));
        m_rowTops.push_back(m_rowTops.back() + height);
    }
    moveTo(std::clamp(m_offset, 0.0f, maxOffset()));
}

QRectF UITable::rectOfRow(int row) const {
    if (row < 0 || row >= numberOfRows()) return {};
    return QRectF(0, m_rowTops[row] - m_offset, width(), m_rowTops[row + 1] - m_rowTops[row]);
}

UITableCell *UITable::visibleCellForRow(int row) const {
    const auto found = m_cells.find(row);
    return found == m_cells.end() ? nullptr : found->second;
}

void UITable::setOffset(float offset) {
    stopGlide();
    moveTo(std::clamp(offset, 0.0f, maxOffset()));
}

float UITable::maxOffset() const {
    return std::max(0.0f, contentHeight() - float(height()));
}

int UITable::rowAtOffset(float y) const {
    if (y < 0.0f || y >= contentHeight()) return -1;
    return firstRowEndingBelow(y);
}

int UITable::firstRowEndingBelow(float y) const {
    return int(std::upper_bound(m_rowTops.begin() + 1, m_rowTops.end(), y) - m_rowTops.begin()) - 1;
}

void UITable::moveTo(float offset) {
    m_offset = offset;
    layoutCells();
    m_indicator->update();
}

// Keeps cells for the rows on screen and one screen either side; rows further away lose theirs.
void UITable::showEvent(QShowEvent *event) {
    UIView::showEvent(event);
    // Queued, so that what the screen being left does as it goes is seen too.
    QMetaObject::invokeMethod(
        this,
        [this] {
            for (auto &[row, cell] : m_cells) delete cell;
            m_cells.clear();
            layoutCells();
        },
        Qt::QueuedConnection);
}

void UITable::layoutCells() {
    const float top = m_offset;
    const float bottom = m_offset + float(height());
    dropCellsOutside(top - float(height()), bottom + float(height()));
    createCellsInside(top, bottom);
    const float separator = m_separatorStyle == 1 ? 1.0f : 0.0f;
    for (auto &[row, cell] : m_cells) {
        const float rowHeight = m_rowTops[row + 1] - m_rowTops[row];
        cell->setFrame(CGRectMake(0.0f, m_rowTops[row] - m_offset, float(width()),
                                  std::max(0.0f, rowHeight - separator)));
    }
    update();
}

void UITable::dropCellsOutside(float top, float bottom) {
    for (auto it = m_cells.begin(); it != m_cells.end();) {
        if (m_rowTops[it->first + 1] < top || m_rowTops[it->first] > bottom) {
            delete it->second;
            it = m_cells.erase(it);
        } else {
            ++it;
        }
    }
}

void UITable::createCellsInside(float top, float bottom) {
    const int rows = numberOfRows();
    if (!m_dataSource || rows == 0) return;
    UITableColumn *column = m_columns.empty() ? nullptr : m_columns.front().get();
    for (int row = firstRowEndingBelow(top); row < rows && m_rowTops[row] < bottom; ++row) {
        if (m_cells.count(row)) continue;
        UITableCell *cell = m_dataSource->tableCellForRowColumn(this, row, column);
        if (!cell) continue;
        cell->setParent(this);
        cell->setSelected(row == m_pressedRow);
        cell->show();
        m_cells[row] = cell;
    }
    m_indicator->raise();
}

void UITable::setPressedRow(int row) {
    if (m_pressedRow == row) return;
    if (UITableCell *old = visibleCellForRow(m_pressedRow)) old->setSelected(false);
    m_pressedRow = row;
    if (UITableCell *cell = visibleCellForRow(row)) cell->setSelected(true);
}

void UITable::mousePressEvent(QMouseEvent *event) {
    if (event->button() != Qt::LeftButton) return event->ignore();
    // A finger that stops a glide only stops it; it selects nothing.
    const bool caughtGlide = isGliding();
    stopGlide();
    m_tracking = true;
    m_dragging = false;
    m_pressPos = event->position();
    m_pressOffset = m_lastOffset = m_offset;
    m_velocity = 0.0f;
    m_moveClock.start();
    setPressedRow(caughtGlide ? -1 : rowAtOffset(m_offset + float(m_pressPos.y())));
}

void UITable::mouseMoveEvent(QMouseEvent *event) {
    if (!m_tracking) return;
    float moved = float(event->position().y() - m_pressPos.y());
    if (!m_dragging) {
        if (std::fabs(moved) < kDragThreshold) return;
        // Scrolling starts here; the row under the finger is no longer being chosen.
        m_dragging = true;
        setPressedRow(-1);
        m_pressPos = event->position();
        moved = 0.0f;
        m_indicator->show();
    }
    float target = m_pressOffset - moved;
    // Past either end the list follows the finger at half speed.
    if (target < 0.0f) target /= 2.0f;
    if (target > maxOffset()) target = maxOffset() + (target - maxOffset()) / 2.0f;
    if (target == m_lastOffset) return;
    trackVelocity(target);
    moveTo(target);
}

void UITable::mouseReleaseEvent(QMouseEvent *event) {
    if (event->button() != Qt::LeftButton || !m_tracking) return;
    m_tracking = false;
    if (m_dragging) {
        m_dragging = false;
        if (m_moveClock.elapsed() > kRestBeforeReleaseMs) m_velocity = 0.0f;
        m_frameClock.start();
        m_glide.start();
        glideStep();
        return;
    }
    const int row = m_pressedRow;
    setPressedRow(-1);
    if (row < 0) return;
    m_selectedRow = row;
    if (m_delegate) m_delegate->tableRowSelected(this);
}

void UITable::wheelEvent(QWheelEvent *event) {
    const float delta = event->pixelDelta().isNull()
                            ? float(event->angleDelta().y()) / 8.0f * kWheelPointsPerDegree
                            : float(event->pixelDelta().y());
    setOffset(m_offset - delta);
    event->accept();
}

// The finger's recent speed, smoothed over the last moves; a move after a rest starts afresh.
void UITable::trackVelocity(float offset) {
    const qint64 elapsed = std::max<qint64>(1, m_moveClock.restart());
    const float instant = (offset - m_lastOffset) / float(elapsed);
    m_velocity = elapsed > kRestBeforeReleaseMs ? instant : 0.8f * instant + 0.2f * m_velocity;
    m_lastOffset = offset;
}

// One frame after release: an overshoot springs back to the end, otherwise the list glides on
// and slows down. The timer stops as soon as nothing moves.
void UITable::glideStep() {
    const float elapsed = float(std::clamp<qint64>(m_frameClock.restart(), 1, 4 * kFrameMs));
    const float bound = std::clamp(m_offset, 0.0f, maxOffset());
    if (bound != m_offset) {
        const float remaining = std::pow(kSpringPerFrame, elapsed / float(kFrameMs));
        float next = bound + (m_offset - bound) * remaining;
        if (std::fabs(next - bound) < 0.5f) next = bound;
        moveTo(next);
        if (next == bound) stopGlide();
        return;
    }
    float next = m_offset + m_velocity * elapsed;
    m_velocity *= std::pow(kDecelerationPerMs, elapsed);
    if (next < 0.0f || next > maxOffset()) {
        next = std::clamp(next, 0.0f, maxOffset());
        m_velocity = 0.0f;
    }
    moveTo(next);
    if (std::fabs(m_velocity) < kMinGlideSpeed) stopGlide();
}

void UITable::stopGlide() {
    m_glide.stop();
    m_velocity = 0.0f;
    if (!m_dragging) m_indicator->hide();
}

void UITable::resizeEvent(QResizeEvent *event) {
    UIView::resizeEvent(event);
    m_indicator->setGeometry(rect());
    moveTo(std::clamp(m_offset, 0.0f, maxOffset()));
}

// The background shows between the cells: the separator lines, continued below the last row
// at the default row height so an empty area still reads as a list.
void UITable::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    if (m_separatorStyle != 1) return;
    const QColor line(0xd9, 0xd9, 0xd9);
    const float visibleBottom = m_offset + float(height());
    for (int row = firstRowEndingBelow(m_offset);
         row < numberOfRows() && m_rowTops[row] < visibleBottom; ++row) {
        painter.fillRect(QRectF(0, m_rowTops[row + 1] - m_offset - 1.0f, width(), 1.0), line);
    }
    for (float y = contentHeight() + kDefaultRowHeight; y - kDefaultRowHeight < visibleBottom;
         y += kDefaultRowHeight) {
        painter.fillRect(QRectF(0, y - m_offset - 1.0f, width(), 1.0), line);
    }
}
