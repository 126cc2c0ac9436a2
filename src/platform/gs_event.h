#pragma once
// The touch event record: where a touch is, whether two or more fingers are down, and the two
// fingers whose distance a pinch measures. GSEventFeed makes records from Qt's input events.

#include <QObject>
#include <QPointF>

#include "geometry.h"

class QWidget;
class QMouseEvent;
class QTouchEvent;
class QWheelEvent;

struct GSEvent {
    CGPoint location;  // in window coordinates; the fingers' midpoint while chording
    bool chording = false;
    CGPoint innerMost;
    CGPoint outerMost;
};

inline CGPoint GSEventGetLocationInWindow(const GSEvent &event) {
    return event.location;
}
inline bool GSEventIsChordingHandEvent(const GSEvent &event) {
    return event.chording;
}
inline CGPoint GSEventGetInnerMostPathPosition(const GSEvent &event) {
    return event.innerMost;
}
inline CGPoint GSEventGetOuterMostPathPosition(const GSEvent &event) {
    return event.outerMost;
}

// A view that takes touches as the three moments of a touch.
class GSEventResponder {
public:
    virtual ~GSEventResponder() = default;
    virtual void mouseDown(const GSEvent &event) = 0;
    virtual void mouseDragged(const GSEvent &event) = 0;
    virtual void mouseUp(const GSEvent &event) = 0;
};

// Feeds a responder from the input events of a widget:
// - touchscreen fingers as they are (a finger landing or lifting while others stay down starts
//   the touch afresh with a touch-down, so the record's location never jumps during a drag);
// - the left mouse button as one finger;
// - a right-button drag as two fingers placed level around the press point, kPinchSpread apart,
//   spreading as the pointer moves up or right and closing as it moves down or left;
// - Ctrl + wheel as a short pinch: touch-down, one drag and touch-up, kWheelStep points of spread
//   per wheel notch.
class GSEventFeed : public QObject {
public:
    static constexpr float kPinchSpread = 100.0f;
    static constexpr float kWheelStep = 20.0f;

    GSEventFeed(QWidget *widget, GSEventResponder *responder);

    static GSEvent oneFinger(CGPoint location);
    static GSEvent twoFingers(CGPoint center, float distance);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    enum class Mouse { None, Finger, Pinch };

    bool mouseEvent(QMouseEvent *event);
    bool touchEvent(QTouchEvent *event);
    bool wheelEvent(QWheelEvent *event);
    GSEvent pinchAt(QPointF pointer) const;
    QPointF inWindow(QPointF local) const;

    QWidget *m_widget;
    GSEventResponder *m_responder;
    Mouse m_mouse = Mouse::None;
    QPointF m_pinchCenter;
    GSEvent m_last;
    int m_fingers = 0;
    int m_wheelAngle = 0;
};
