#pragma once
// Tilting the device by hand on a desktop: while an arrow key is held the device leans that way
// (left and right along x, up and down along y), and once it is released the device eases back
// to rest. Reports flow at 30 a second only while a key is held or the device is easing back.

#include "hid_event_system.h"

// A press or release of Qt::Key_Left, Key_Right, Key_Up or Key_Down; other keys are ignored.
void KeyboardTilt(int key, bool pressed);
// Where the reports go; nothing is reported before this is set.
void SetKeyboardTiltCallback(HIDEventCallback callback);
// Whether reports are flowing now.
bool KeyboardTiltReporting();
