#pragma once
// The page scroller's touch arithmetic: the pinch's finger distance and zoom step, and which
// page action a touch-up chooses from the corner squares and the edge swipes.

#include "geometry.h"

// A pinch changes the zoom only when the finger distance changed by more than this.
inline constexpr float kPinchThreshold = 3.0f;
// Zoom gained per point the fingers move apart.
inline constexpr double kZoomPerPoint = 0.004;
// The pinch resizes the page only up to this zoom.
inline constexpr float kMaxPinchResize = 2.0f;
// Two fingers that go down and up without pinching and without their middle moving further
// than this tap the page.
inline constexpr float kTwoFingerTapSlop = 10.0f;

// The distance between two fingers: squares summed in single precision, root in double.
float FingerDistance(CGPoint inner, CGPoint outer);
// The zoom after the finger distance changed by `delta` points.
float ZoomStep(float percent, float delta);

enum class TouchAction { None, Home, Next, Previous };

// The settings a touch-up reads, as the settings record holds them.
struct TouchSettings {
    float buttonSize = 60.0f;  // side of each corner square, and the length of a swipe
    bool leftButtonIsNext = false;
    bool buttonSlide = true;
    bool swipeSlide = true;
    // The book reads left to right: the swipes and the page buttons turn the other way, the home
    // square stays.
    bool leftToRight = false;
};

// The action of a touch that went down at `down` and up at `up` on a page area of size `area`
// in orientation `orient` (1 to 4): the home square first, then the page buttons, then the
// swipes. Every comparison is strict.
TouchAction ChooseTouchAction(int orient, CGPoint down, CGPoint up, CGSize area,
                              const TouchSettings &settings);
