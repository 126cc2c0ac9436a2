/*
 * Turns arrow-key presses into a stream of synthetic accelerometer reports. A press is queued in
 * one shared gesture and starts a timer; each timeout takes the next report from the gesture and
 * hands it to the callback, and the timer stops once the gesture has nothing left. Rest, lean and
 * settling are counted in reports, so their lengths in time follow from the timer's interval.
 */
#include "keyboard_tilt.h"

#include <QTimer>

namespace {

constexpr int kIntervalMs = 33;

bool IsTiltKey(int key) {
    return key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up || key == Qt::Key_Down;
}

}  // namespace

void TiltGesture::press(int key) {
    if (!IsTiltKey(key)) return;
    // After a pause nothing is known of what the readings did meanwhile: rest first.
    if (!active()) {
        m_restReports = 0;
        m_restNeeded = kLeadInReports;
    }
    m_pending.push_back(key);
}

bool TiltGesture::active() const {
    return m_tiltLeft > 0 || !m_pending.empty() || m_settleLeft > 0;
}

std::array<float, 3> TiltGesture::next() {
    std::array<float, 3> report = kRest;
    if (m_tiltLeft > 0) {
        const float sign = m_key == Qt::Key_Right || m_key == Qt::Key_Up ? 1.0f : -1.0f;
        // Right gives x = 0.35, and Up moves y from -0.7 to -0.35; the other two axes keep their
        // rest values.
        report[m_key == Qt::Key_Left || m_key == Qt::Key_Right ? 0 : 1] += sign * kLean;
        if (--m_tiltLeft == 0) {
            m_restReports = 0;
            m_restNeeded = kBetweenReports;
            m_settleLeft = kSettleReports;
        }
        return report;
    }
    ++m_restReports;
    if (m_settleLeft > 0) --m_settleLeft;
    // The report that completes the rest is itself still at rest: after a first press, reports 1
    // to 20 rest and 21 and 22 lean. A queued key needs only 8 rests after a tilt, so it starts
    // before the 30 settling reports are over.
    if (!m_pending.empty() && m_restReports >= m_restNeeded) {
        m_key = m_pending.front();
        m_pending.pop_front();
        m_tiltLeft = kTiltReports;
    }
    return report;
}

namespace {

class TiltSource {
public:
    TiltSource() {
        m_timer.setTimerType(Qt::PreciseTimer);
        m_timer.setInterval(kIntervalMs);
        QObject::connect(&m_timer, &QTimer::timeout, &m_timer, [this] { step(); });
    }

    void press(int key) {
        m_gesture.press(key);
        if (m_gesture.active() && !m_timer.isActive()) m_timer.start();
    }

    HIDEventCallback callback = nullptr;
    bool reporting() const { return m_timer.isActive(); }

private:
    void step() {
        const std::array<float, 3> value = m_gesture.next();
        // Stopping before the callback lets a press made inside the callback start the timer
        // again.
        if (!m_gesture.active()) m_timer.stop();
        if (!callback) return;
        HIDEvent event(kHIDEventTypeAccelerometer, value[0], value[1], value[2]);
        // The event lives on the stack and the other arguments are null, so a callback must
        // neither keep the pointer nor use those arguments.
        callback(nullptr, nullptr, nullptr, &event);
    }

    QTimer m_timer;
    TiltGesture m_gesture;
};

TiltSource &source() {
    static TiltSource instance;
    return instance;
}

}  // namespace

void KeyboardTilt(int key, bool pressed) {
    if (pressed) source().press(key);
}

void SetKeyboardTiltCallback(HIDEventCallback callback) {
    source().callback = callback;
}

bool KeyboardTiltReporting() {
    return source().reporting();
}
