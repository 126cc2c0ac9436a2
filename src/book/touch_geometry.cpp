#include "touch_geometry.h"

#include <cmath>

#include "fit_geometry.h"

namespace {

enum Corner { TopLeft, TopRight, BottomLeft, BottomRight };

// A swipe along one screen axis starting within B of its low edge and going up that axis, or
// starting within B of its high edge and going down it.
struct Swipe {
    bool alongX;
    bool fromLowEdge;
};

// Per orientation, so that the roles sit where the reader sees them: home top left, the left
// and right buttons bottom left and bottom right, next from the left edge, previous from the
// right edge.
struct Roles {
    Corner home, leftButton, rightButton;
    Swipe next, previous;
};

constexpr Roles kRoles[4] = {
    {TopLeft, BottomLeft, BottomRight, {true, true}, {true, false}},
    {BottomRight, TopRight, TopLeft, {true, false}, {true, true}},
    {TopRight, TopLeft, BottomLeft, {false, true}, {false, false}},
    {BottomLeft, BottomRight, TopRight, {false, false}, {false, true}},
};

bool InCorner(Corner corner, CGPoint p, CGSize area, float b) {
    const bool left = p.x<b, right = p.x> area.width - b;
    const bool top = p.y<b, bottom = p.y> area.height - b;
    switch (corner) {
        case TopLeft:
            return left && top;
        case TopRight:
            return right && top;
        case BottomLeft:
            return left && bottom;
        case BottomRight:
            return right && bottom;
    }
    return false;
}

bool IsSwipe(Swipe swipe, CGPoint down, CGPoint up, CGSize area, float b) {
    const float d = swipe.alongX ? down.x : down.y;
    const float u = swipe.alongX ? up.x : up.y;
    const float length = swipe.alongX ? area.width : area.height;
    return swipe.fromLowEdge ? d < b && u - d > b : d > length - b && d - u > b;
}

// Right to left, the page action as the rules above find it.
TouchAction ChooseRightToLeftAction(int orient, CGPoint down, CGPoint up, CGSize area,
                                    const TouchSettings &settings) {
    const Roles &roles = kRoles[orient - 1];
    const float b = settings.buttonSize;
    if (InCorner(roles.home, up, area, b)) return TouchAction::Home;
    if (settings.buttonSlide) {
        const TouchAction left =
            settings.leftButtonIsNext ? TouchAction::Next : TouchAction::Previous;
        const TouchAction right =
            settings.leftButtonIsNext ? TouchAction::Previous : TouchAction::Next;
        // The right square is tested last and wins where the two overlap.
        if (InCorner(roles.rightButton, up, area, b)) return right;
        if (InCorner(roles.leftButton, up, area, b)) return left;
    }
    if (settings.swipeSlide) {
        if (IsSwipe(roles.next, down, up, area, b)) return TouchAction::Next;
        if (IsSwipe(roles.previous, down, up, area, b)) return TouchAction::Previous;
    }
    return TouchAction::None;
}

}  // namespace

float FingerDistance(CGPoint inner, CGPoint outer) {
    const float dy = outer.y - inner.y, dx = outer.x - inner.x;
    const float squares = dy * dy + dx * dx;
    return float(std::sqrt(double(squares)));
}

float ZoomStep(float percent, float delta) {
    return float(percent + delta * kZoomPerPoint);
}

TouchAction ChooseTouchAction(int orient, CGPoint down, CGPoint up, CGSize area,
                              const TouchSettings &settings) {
    if (!IsValidOrientation(orient)) return TouchAction::None;
    const TouchAction action = ChooseRightToLeftAction(orient, down, up, area, settings);
    if (!settings.leftToRight) return action;
    switch (action) {
        case TouchAction::Next:
            return TouchAction::Previous;
        case TouchAction::Previous:
            return TouchAction::Next;
        default:
            return action;
    }
}
