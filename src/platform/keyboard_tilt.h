#pragma once
// Tilting the device by hand on a desktop. Each press of an arrow key plays one quick tilt that
// way and back, however long the key is held (left and right along x, up and down along y):
// when reports start the device first rests for a moment, long enough for a tilt detector to
// take its bearings, then leans for two reports, then rests again while a running average of
// the readings catches up. A press that comes during one is played after it, following a short
// rest. Reports flow at 30 a second only while a tilt is being played or settling.

#include <array>
#include <deque>

#include "hid_event_system.h"

class TiltGesture {
public:
    static constexpr int kLeadInReports = 20;  // at rest before a tilt, once reports start
    static constexpr int kBetweenReports = 8;  // at rest between two tilts
    static constexpr int kTiltReports = 2;     // leaning
    static constexpr int kSettleReports = 30;  // at rest after the last tilt
    static constexpr float kLean = 0.35f;      // g along x or y while leaning
    static constexpr std::array<float, 3> kRest = {0.0f, -0.7f, -0.7f};  // upright, in the hand

    // Qt::Key_Left, Key_Right, Key_Up or Key_Down queue one tilt; other keys are ignored.
    void press(int key);
    // Whether there is still something to report.
    bool active() const;
    // The next report, x, y and z in g.
    std::array<float, 3> next();

private:
    std::deque<int> m_pending;  // keys of the tilts still to play
    int m_key = 0;              // the tilt being played
    int m_tiltLeft = 0;
    int m_restReports = 0;  // at rest since the last tilt, or since reports started
    int m_restNeeded = kLeadInReports;
    int m_settleLeft = 0;
};

// A press (or a release, which the tilt does not wait for) of an arrow key.
void KeyboardTilt(int key, bool pressed);
// Where the reports go; nothing is reported before this is set.
void SetKeyboardTiltCallback(HIDEventCallback callback);
// Whether reports are flowing now.
bool KeyboardTiltReporting();
