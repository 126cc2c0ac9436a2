/*
 * Filters a widget's Qt input and turns touches, mouse drags and Ctrl + wheel into the responder's
 * mouseDown, mouseDragged and mouseUp calls. eventFilter picks a handler by event type; the
 * handler builds a GSEvent and returns true to keep the event from the widget. The touch and mouse
 * handlers keep their latest record in m_last. m_mouse and m_fingers tell whether a gesture is
 * under way, and while one is, mouse presses and wheel pinches are swallowed.
 */
#include "gs_event.h"

#include <QMouseEvent>
#include <QPointingDevice>
#include <QTouchEvent>
#include <QWheelEvent>
#include <QWidget>
#include <algorithm>

#include "ui_window.h"

// The widget is the QObject parent, so the feed dies with it; the responder is not owned and must
// outlive the feed's use of it.
GSEventFeed::GSEventFeed(QWidget *widget, GSEventResponder *responder)
    : QObject(widget), m_widget(widget), m_responder(responder) {
    // Without this attribute Qt does not deliver touch events to the widget.
    widget->setAttribute(Qt::WA_AcceptTouchEvents);
    widget->installEventFilter(this);
}

GSEvent GSEventFeed::oneFinger(CGPoint location) {
    return GSEvent{location, false, location, location};
}

GSEvent GSEventFeed::twoFingers(CGPoint center, float distance) {
    // A pinch closed past its center stops there: a distance of -30 becomes 0 and both fingers sit
    // on the center.
    const float half = std::max(distance, 0.0f) / 2.0f;
    return GSEvent{center, true, {center.x - half, center.y}, {center.x + half, center.y}};
}

QPointF GSEventFeed::inWindow(QPointF local) const {
    return m_widget->mapTo(UIWindow::screenAreaOf(m_widget), local);
}

bool GSEventFeed::eventFilter(QObject *, QEvent *event) {
    switch (event->type()) {
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::TouchCancel:
            return touchEvent(static_cast<QTouchEvent *>(event));
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::MouseButtonRelease:
            return mouseEvent(static_cast<QMouseEvent *>(event));
        case QEvent::Wheel:
            return wheelEvent(static_cast<QWheelEvent *>(event));
        default:
            return false;
    }
}

bool GSEventFeed::touchEvent(QTouchEvent *event) {
    // Qt sends no further updates for a touch whose beginning was not accepted.
    event->accept();
    QList<QEventPoint> down;
    // A cancelled touch leaves `down` empty and so ends like one whose last finger lifted.
    if (event->type() != QEvent::TouchCancel) {
        for (const QEventPoint &point : event->points()) {
            if (point.state() != QEventPoint::Released) down.append(point);
        }
    }
    if (down.isEmpty()) {
        if (m_fingers > 0) {
            m_fingers = 0;
            // No finger is left to measure, so the touch-up repeats the last record.
            m_responder->mouseUp(m_last);
        }
        return true;
    }
    // The order of ids keeps innerMost and outerMost on the same two fingers throughout a drag.
    // With three fingers down, the location averages all three.
    std::sort(down.begin(), down.end(),
              [](const QEventPoint &a, const QEventPoint &b) { return a.id() < b.id(); });
    QPointF sum;
    // From the screen position: a touch passed on from another widget keeps only that one.
    const auto inWindow = [this](const QEventPoint &point) {
        return UIWindow::screenAreaOf(m_widget)->mapFromGlobal(point.globalPosition());
    };
    for (const QEventPoint &point : down) sum += inWindow(point);
    const CGPoint inner = fromQt(inWindow(down.first()));
    const CGPoint outer = fromQt(inWindow(down.last()));
    const int before = m_fingers;
    m_fingers = int(down.size());
    m_last = m_fingers == 1 ? oneFinger(inner)
                            : GSEvent{fromQt(sum / qreal(m_fingers)), true, inner, outer};
    if (m_fingers != before) {
        // A second finger landing sends another mouseDown with no mouseUp between; mouseUp comes
        // only when all have lifted.
        m_responder->mouseDown(m_last);
    } else {
        m_responder->mouseDragged(m_last);
    }
    return true;
}

GSEvent GSEventFeed::pinchAt(QPointF pointer) const {
    const QPointF moved = pointer - m_pinchCenter;
    // Window y grows downward, hence the minus: 30 right and 10 up gives 100 + 30 + 10 = 140.
    return twoFingers(fromQt(m_pinchCenter), kPinchSpread + float(moved.x() - moved.y()));
}

bool GSEventFeed::mouseEvent(QMouseEvent *event) {
    // A touchscreen's own fingers arrive as touch events; its mouse echo is dropped.
    if (event->pointingDevice()->type() == QInputDevice::DeviceType::TouchScreen) return true;
    const QPointF at = inWindow(event->position());
    switch (event->type()) {
        case QEvent::MouseButtonPress:
        // Qt sends a double click in place of the second press, so it must start a touch too.
        case QEvent::MouseButtonDblClick:
            if (m_mouse != Mouse::None || m_fingers > 0) return true;
            if (event->button() == Qt::LeftButton) {
                m_mouse = Mouse::Finger;
                m_last = oneFinger(fromQt(at));
            } else if (event->button() == Qt::RightButton) {
                m_mouse = Mouse::Pinch;
                m_pinchCenter = at;
                m_last = pinchAt(at);
            } else {
                return false;
            }
            m_responder->mouseDown(m_last);
            return true;
        case QEvent::MouseMove:
            if (m_mouse == Mouse::None) return false;
            m_last = m_mouse == Mouse::Finger ? oneFinger(fromQt(at)) : pinchAt(at);
            m_responder->mouseDragged(m_last);
            return true;
        default: {
            const Qt::MouseButton held =
                m_mouse == Mouse::Finger ? Qt::LeftButton : Qt::RightButton;
            // Releasing another button does not end the gesture, but is swallowed while one is
            // held.
            if (m_mouse == Mouse::None || event->button() != held) return m_mouse != Mouse::None;
            // The final record depends on m_mouse, so it is built before the mode is cleared.
            m_last = m_mouse == Mouse::Finger ? oneFinger(fromQt(at)) : pinchAt(at);
            m_mouse = Mouse::None;
            m_responder->mouseUp(m_last);
            return true;
        }
    }
}

bool GSEventFeed::wheelEvent(QWheelEvent *event) {
    if (!(event->modifiers() & Qt::ControlModifier)) return false;
    if (m_mouse != Mouse::None || m_fingers > 0) return true;
    // High-resolution wheels report fractions of a notch; whole notches make a pinch.
    m_wheelAngle += event->angleDelta().y();
    // A notch is 120 units. Two reports of 80 make 160: one notch now, with 40 kept for the next.
    // Division truncates toward zero, so turning back behaves alike.
    const int notches = m_wheelAngle / 120;
    if (notches == 0) return true;
    m_wheelAngle -= notches * 120;
    const CGPoint center = fromQt(inWindow(event->position()));
    m_responder->mouseDown(twoFingers(center, kPinchSpread));
    // One notch forward spreads 100 to 120; three back close it to 40.
    const GSEvent spread = twoFingers(center, kPinchSpread + float(notches) * kWheelStep);
    m_responder->mouseDragged(spread);
    m_responder->mouseUp(spread);
    return true;
}
