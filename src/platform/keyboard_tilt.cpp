#include "keyboard_tilt.h"

#include <QTimer>
#include <cmath>

namespace {

constexpr int kIntervalMs = 33;
constexpr float kLean = 0.35f;      // g along x or y while a key is held
constexpr float kEasing = 0.4f;     // share of the way to the target covered per report
constexpr float kSettled = 0.002f;  // closer than this to rest, the device is at rest
constexpr float kRest[3] = {0.0f, -0.7f, -0.7f};  // upright, leaning back a little, in the hand

class TiltSource {
public:
    TiltSource() {
        m_timer.setTimerType(Qt::PreciseTimer);
        m_timer.setInterval(kIntervalMs);
        QObject::connect(&m_timer, &QTimer::timeout, &m_timer, [this] { step(); });
    }

    void key(int key, bool pressed) {
        const int index = keyIndex(key);
        if (index < 0) return;
        m_held[index] = pressed;
        if (!m_timer.isActive()) m_timer.start();
    }

    HIDEventCallback callback = nullptr;
    bool reporting() const { return m_timer.isActive(); }

private:
    static int keyIndex(int key) {
        switch (key) {
            case Qt::Key_Left:
                return 0;
            case Qt::Key_Right:
                return 1;
            case Qt::Key_Up:
                return 2;
            case Qt::Key_Down:
                return 3;
            default:
                return -1;
        }
    }

    void step() {
        const float target[3] = {kRest[0] + kLean * (float(m_held[1]) - float(m_held[0])),
                                 kRest[1] + kLean * (float(m_held[2]) - float(m_held[3])),
                                 kRest[2]};
        bool settled = true;
        for (int axis = 0; axis < 3; ++axis) {
            m_value[axis] += (target[axis] - m_value[axis]) * kEasing;
            if (std::fabs(m_value[axis] - target[axis]) >= kSettled) settled = false;
        }
        const bool held = m_held[0] || m_held[1] || m_held[2] || m_held[3];
        if (settled && !held) {
            std::copy(std::begin(kRest), std::end(kRest), m_value);
            m_timer.stop();
        }
        if (!callback) return;
        HIDEvent event(kHIDEventTypeAccelerometer, m_value[0], m_value[1], m_value[2]);
        callback(nullptr, nullptr, nullptr, &event);
    }

    QTimer m_timer;
    bool m_held[4] = {};
    float m_value[3] = {kRest[0], kRest[1], kRest[2]};
};

TiltSource &source() {
    static TiltSource instance;
    return instance;
}

}  // namespace

void KeyboardTilt(int key, bool pressed) {
    source().key(key, pressed);
}

void SetKeyboardTiltCallback(HIDEventCallback callback) {
    source().callback = callback;
}

bool KeyboardTiltReporting() {
    return source().reporting();
}
