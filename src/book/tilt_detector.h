#pragma once
// Tilt page turning: a page turns when the accelerometer's x moves more than 0.1 away from its
// running average and later comes back within 0.05 of it, either because the device returns or
// because the average catches up with a tilt that is held. x rising above the average leads to
// the next page, x falling below it to the previous one.

#include <cstdint>

// The detector's state: all zero at start and never reset, so the warm-up of 19 reports happens
// once per run and an armed flag waits for as long as it takes.
extern float averagex;  // running average of x, weights 19/20 old and 1/20 new
extern int cnt;         // reports taken into the average
extern uint8_t flag1;   // a turn to the next page is armed
extern uint8_t flag2;   // a turn to the previous page is armed

enum class TiltTurn { None, Next, Previous };

// Takes one report's x into the average and says which page to turn to, if any. The viewer calls
// it only while tilt turning is on and a book is shown; other reports leave the state alone, and
// so does a report that is not finite or would make the average overflow.
TiltTurn DetectTilt(float gx);
