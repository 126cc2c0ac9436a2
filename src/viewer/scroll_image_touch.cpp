// The page scroller's touches: a pinch zooms, a touch-up in a corner square or at the end of an
// edge swipe turns the page or leaves the book; everything else is the scroller's own dragging.

#include <cmath>

#include "pref_data.h"
#include "scroll_image.h"
#include "touch_geometry.h"

namespace {

// The settings are read at every touch-up, so a change applies to the next touch.
TouchSettings CurrentTouchSettings(ReadingDirection direction) {
    return {float(prefData.buttonSize), prefData.leftButtonIsNext != 0, prefData.buttonSlide == 1,
            prefData.swipeSlide == 1, direction == ReadingDirection::LeftToRight};
}

}  // namespace

void ScrollImage::mouseDown(const GSEvent &event) {
    _cgpDown = GSEventGetLocationInWindow(event);
    if (GSEventIsChordingHandEvent(event)) {
        const CGPoint inner = GSEventGetInnerMostPathPosition(event);
        const CGPoint outer = GSEventGetOuterMostPathPosition(event);
        _fDistancePrev = FingerDistance(inner, outer);
        _centerpoint = {(inner.x + outer.x) / 2, (inner.y + outer.y) / 2};
        if (!_bZooming) m_pinched = false;
        _bZooming = true;
    }
    UIScroller::mouseDown(event);
}

void ScrollImage::mouseDragged(const GSEvent &event) {
    if (!GSEventIsChordingHandEvent(event)) {
        UIScroller::mouseDragged(event);
        return;
    }
    const float distance = FingerDistance(GSEventGetInnerMostPathPosition(event),
                                          GSEventGetOuterMostPathPosition(event));
    const CGPoint middle = GSEventGetLocationInWindow(event);
    if (std::hypot(middle.x - _centerpoint.x, middle.y - _centerpoint.y) > kTwoFingerTapSlop) {
        m_pinched = true;
    }
    const float delta = distance - _fDistancePrev;
    if (std::abs(delta) > kPinchThreshold) {
        _fCurrentPercent = ZoomStep(_fCurrentPercent, delta);
        _bZooming = true;
        m_pinched = true;
        if (_fCurrentPercent <= kMinScale) _fCurrentPercent = kMinScale;
        // Above the ceiling the zoom keeps counting but the page keeps its last size.
        if (kMinScale <= _fCurrentPercent && _fCurrentPercent <= kMaxPinchResize) resizeImage();
        _fDistancePrev = distance;
    }
    if (!_bZooming) UIScroller::mouseDragged(event);
}

void ScrollImage::mouseUp(const GSEvent &event) {
    // A touch-up the scroller does not see still ends its touch.
    if (_bZooming) {
        _bZooming = false;
        abandonTouch();
        zoomEnded();
        if (!m_pinched) emit twoFingerTapped();
        return;
    }
    _cgpUp = GSEventGetLocationInWindow(event);
    const TouchAction action = ChooseTouchAction(_orient, _cgpDown, _cgpUp, screct.size,
                                                 CurrentTouchSettings(m_direction));
    if (sendAction(action)) {
        abandonTouch();
    } else {
        UIScroller::mouseUp(event);
    }
}

bool ScrollImage::sendAction(TouchAction action) {
    if (!_mdelegate) return false;
    switch (action) {
        case TouchAction::Home:
            _mdelegate->scrollImageFileEnd(this, this);
            return true;
        case TouchAction::Next:
            _mdelegate->scrollImageFileNext(this, this);
            return true;
        case TouchAction::Previous:
            _mdelegate->scrollImageFilePrev(this, this);
            return true;
        case TouchAction::None:
            return false;
    }
    return false;
}

void ScrollImage::viewHandleTapWithCountEvent(UIScroller *, int, const GSEvent &event) {
    emit tapped(GSEventGetLocationInWindow(event));
}

void ScrollImage::alertSheetButtonClicked(UIAlertSheet *sheet, int) {
    sheet->dismissAnimated(true);
}
