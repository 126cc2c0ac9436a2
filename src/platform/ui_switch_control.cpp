/*
 * Keeps one on/off state, drawn as a track with a knob over one half and a label on the other. A
 * press only darkens the knob; the state flips on release, and valueChanged is emitted then.
 * setValue changes the same state and repaints but emits nothing, so code can set the switch
 * without triggering its own listeners.
 */
#include "ui_switch_control.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include "localization.h"
#include "ui_font.h"

UISwitchControl::UISwitchControl(CGRect frame, QWidget *parent) : UIView(frame, parent) {
    setObjectName("switch");
    setCursor(Qt::PointingHandCursor);
}

void UISwitchControl::setValue(float value) {
    // 0.5 and -1 both turn the switch on; the number itself is not kept.
    m_on = value != 0.0f;
    update();
}

QVariant UISwitchControl::valueForKey(const QString &key) const {
    return key == QLatin1String("value") ? QVariant(m_on) : QVariant();
}

QRect UISwitchControl::trackRect() const {
    // A frame smaller than the track shrinks it, so the drawing stays inside the widget.
    return QRect(0, 0, std::min(width(), kTrackWidth), std::min(height(), kTrackHeight));
}

namespace {

// A rounded face filled with a vertical gradient and outlined.
void drawFace(QPainter &painter, const QRectF &face, const QColor &top, const QColor &bottom) {
    constexpr qreal kRadius = 5;
    QPainterPath path;
    path.addRoundedRect(face, kRadius, kRadius);
    QLinearGradient fill(face.topLeft(), face.bottomLeft());
    fill.setColorAt(0.0, top);
    fill.setColorAt(1.0, bottom);
    painter.fillPath(path, fill);
    // The outline uses the pen the caller has set; fillPath ignores it.
    painter.drawPath(path);
}

}  // namespace

void UISwitchControl::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Set before both faces are drawn, because drawFace outlines with it; the label changes the
    // pen only afterwards.
    painter.setPen(QPen(QColor(0x8a, 0x8f, 0x96), 1.0));
    const QRectF track = QRectF(trackRect()).adjusted(0.5, 0.5, -0.5, -0.5);
    drawFace(painter, track, m_on ? QColor(0x1d, 0x5d, 0xd8) : QColor(0xe4, 0xe4, 0xe4),
             m_on ? QColor(0x5c, 0x94, 0xf4) : QColor(0xfb, 0xfb, 0xfb));

    // The knob covers the half that is not lit; the lit half names the state.
    const qreal half = track.width() / 2;
    // At full size the inset track is 93 wide and half is 46.5: when on, the knob's left edge
    // moves in by that much, when off, its right edge does.
    const QRectF knob = m_on ? track.adjusted(half, 0, 0, 0) : track.adjusted(0, 0, -half, 0);
    const QRectF label = m_on ? track.adjusted(0, 0, -half, 0) : track.adjusted(half, 0, 0, 0);
    drawFace(painter, knob, m_pressed ? QColor(0xc8, 0xc8, 0xc8) : QColor(0xfd, 0xfd, 0xfd),
             m_pressed ? QColor(0xb0, 0xb0, 0xb0) : QColor(0xd6, 0xd6, 0xd6));
    painter.setFont(UIFont(15, true));
    painter.setPen(m_on ? Qt::white : QColor(0x7a, 0x7a, 0x7a));
    painter.drawText(label, Qt::AlignCenter, m_on ? Localized("ON") : Localized("OFF"));
}

void UISwitchControl::mousePressEvent(QMouseEvent *event) {
    if (event->button() != Qt::LeftButton) return event->ignore();
    m_pressed = true;
    update();
}

// A press released over the switch toggles it; one dragged away is dropped.
void UISwitchControl::mouseReleaseEvent(QMouseEvent *event) {
    // Without a press accepted here there is nothing to finish.
    if (!m_pressed) return event->ignore();
    m_pressed = false;
    // The whole frame counts, not just the drawn track, so a release beside the track still
    // toggles.
    if (rect().contains(event->position().toPoint())) {
        // Flipped before the signal, so a directly connected slot that reads valueForKey gets the
        // new state.
        m_on = !m_on;
        emit valueChanged(m_on);
    }
    update();
}
