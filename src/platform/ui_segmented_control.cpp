/*
 * Draws a row of equal segments and turns a press and release on the same one into a selection.
 * Painting and hit testing both go through segmentRect, so what is drawn is what responds. The
 * mouse handlers share m_pressed, -1 when no segment is held, and paintEvent lights that segment
 * together with the selected one. m_selected is likewise -1 for no selection.
 */
#include "ui_segmented_control.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <utility>

UISegmentedControl::UISegmentedControl(CGRect frame, QWidget *parent) : UIView(frame, parent) {
    setObjectName("segmentedControl");
    setCursor(Qt::PointingHandCursor);
}

void UISegmentedControl::insertSegmentWithTitleAnimated(int segment, const QString &title, bool) {
    // Clamping to the count, not count - 1, lets a title be appended.
    segment = std::clamp(segment, 0, numberOfSegments());
    m_titles.insert(segment, title);
    // With segment 1 selected, inserting at 1 moves the selection to 2, inserting at 2 leaves it.
    // No selection stays -1, since the clamped index is at least 0.
    if (m_selected >= segment) ++m_selected;
    update();
}

void UISegmentedControl::selectSegment(int segment) {
    m_selected = segment >= 0 && segment < numberOfSegments() ? segment : -1;
    update();
}

// Segments share the width equally; the drawn height stays that of a tappable row.
QRect UISegmentedControl::segmentRect(int segment) const {
    // At least 1, so an empty control does not divide by zero.
    const int count = std::max(numberOfSegments(), 1);
    // Multiplying before dividing spreads the rounding: a width of 100 with three segments gives
    // edges 0, 33, 66 and 100, without gaps or overlap.
    const int left = segment * width() / count;
    const int right = (segment + 1) * width() / count;
    return QRect(left, 0, right - left, std::min(height(), kMaxDrawnHeight));
}

int UISegmentedControl::segmentAt(QPoint point) const {
    for (int i = 0; i < numberOfSegments(); ++i) {
        if (segmentRect(i).contains(point)) return i;
    }
    // Also reached for a point below the drawn height, even inside the widget.
    return -1;
}

void UISegmentedControl::paintEvent(QPaintEvent *) {
    if (m_titles.isEmpty()) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset centres the one-pixel outline on whole pixels.
    const QRectF outline = QRectF(segmentRect(0).united(segmentRect(numberOfSegments() - 1)))
                               .adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath clip;
    clip.addRoundedRect(outline, 7, 7);
    painter.setClipPath(clip);
    QFont font;
    font.setPixelSize(17);
    font.setBold(true);
    painter.setFont(font);
    for (int i = 0; i < numberOfSegments(); ++i) {
        const QRectF r = segmentRect(i);
        const bool lit = i == m_selected || i == m_pressed;
        QLinearGradient fill(r.topLeft(), r.bottomLeft());
        fill.setColorAt(0.0, lit ? QColor(0x7a, 0xa6, 0xf2) : QColor(0xfd, 0xfd, 0xfd));
        fill.setColorAt(1.0, lit ? QColor(0x2a, 0x63, 0xd8) : QColor(0xdc, 0xde, 0xe2));
        painter.fillRect(r, fill);
        painter.setPen(QColor(0x8a, 0x8f, 0x96));
        if (i > 0) painter.drawLine(r.topLeft(), r.bottomLeft());
        painter.setPen(lit ? Qt::white : QColor(0x4c, 0x56, 0x6c));
        painter.drawText(r, Qt::AlignCenter, m_titles[i]);
    }
    // The outline straddles the clip path, so clipping must end first or its outer half would be
    // cut off.
    painter.setClipping(false);
    painter.setPen(QPen(QColor(0x6f, 0x76, 0x80), 1.0));
    painter.drawPath(clip);
}

void UISegmentedControl::mousePressEvent(QMouseEvent *event) {
    m_pressed = event->button() == Qt::LeftButton ? segmentAt(event->position().toPoint()) : -1;
    // An ignored press is passed on to the parent widget.
    if (m_pressed < 0) return event->ignore();
    update();
}

// The segment pressed and released on becomes the selected one.
void UISegmentedControl::mouseReleaseEvent(QMouseEvent *event) {
    const int pressed = std::exchange(m_pressed, -1);
    // This only schedules a repaint, so the selection changed below is still drawn.
    update();
    if (pressed < 0 || segmentAt(event->position().toPoint()) != pressed) return;
    if (pressed == m_selected) return;
    // Stored before the delegate is called, so selectedSegment() already gives the new segment
    // there.
    m_selected = pressed;
    if (m_delegate) m_delegate->segmentedControlSelectedSegmentChanged(this, pressed);
}
