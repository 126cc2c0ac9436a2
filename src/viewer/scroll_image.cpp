/*
 * Holds a page's zoom, orientation and image, and derives the image view's frame and the content
 * size from them. A zoom change goes through `resizeImage`; `fitRect` picks the zoom first and
 * then scrolls to the start corner. A turn animates the transform and leaves the fit to `add`, run
 * by a timer. `zoomEnded` and `settleZoom` hold back `zoomRested` until the scroller is still.
 * `screct` and `kMinScale` are shared by all scrollers.
 */
#include "scroll_image.h"

#include "fit_geometry.h"
#include "ns_timer.h"
#include "pref_data.h"
#include "ui_animator.h"
#include "ui_hardware.h"
#include "ui_image_view.h"

CGRect screct;
float kMinScale = 0.1f;

namespace {

constexpr double kRotationSeconds = 0.5;
constexpr double kQuickRotationSeconds = 0.01;
constexpr double kRefitSeconds = 0.51;

// The screen's content rectangle at the origin, less the status bar while the settings keep it
// shown.
CGRect PageArea() {
    CGRect area = UIHardware::fullScreenApplicationContentRect();
    area.origin = CGPointZero;
    if (prefData.hideStatusBar == 0) area.size.height -= UIHardware::kStatusBarHeight;
    return area;
}

}  // namespace

ScrollImage::ScrollImage(CGRect frame, QWidget *parent)
    : UIScroller(frame, parent), _imageview(new UIImageView(frame)) {
    screct = PageArea();
    _centerpoint = {screct.size.width / 2, screct.size.height / 2};
    addSubview(_imageview);
    setTapDelegate(this);
    connect(this, &UIScroller::cameToRest, this, &ScrollImage::settleZoom);
}

void ScrollImage::setFrame(CGRect frame) {
    UIScroller::setFrame(frame);
    screct = PageArea();
}

void ScrollImage::setImageFromImage(const UIImage &image, signed char flag) {
    _maeFlag = flag;
    _currentimage = image;
    _imagesize = image.size();
    _currentimage.setOrientation(0);
    _imageview->setImage(_currentimage);
    setContentSize(_imagesize);
}

void ScrollImage::replaceImage(const UIImage &image) {
    // The frame and content size were worked out from `_imagesize`, so only an image of that size
    // fits them unchanged.
    if (image.size() != _imagesize) return;
    _currentimage = image;
    _currentimage.setOrientation(0);
    _imageview->setImage(_currentimage);
}

void ScrollImage::fitRect() {
    if (_imagesize.width == 0.0f || _imagesize.height == 0.0f) return;
    _fCurrentPercent = fitPercent();
    kMinScale = _fCurrentPercent;
    resizeImage();
    scrollToTopRight();
}

float ScrollImage::fitPercent() const {
    return m_onePage ? PageFitZoom(_imagesize, screct.size, _isvert)
                     : FitZoom(_imagesize, screct.size, _isvert);
}

void ScrollImage::resizeImage() {
    m_shownPercent = _fCurrentPercent;
    const CGSize extent = ZoomedExtent(_imagesize, _fCurrentPercent, _isvert);
    _imageview->setFrame({CGPointZero, extent});
    setContentSize(extent);
}

void ScrollImage::setPercent(float percent) {
    _fCurrentPercent = percent;
    resizeImage();
}

void ScrollImage::scrollToTopRight() {
    const StartCorner corner = StartCornerFor(_orient, _imagesize, _fCurrentPercent, m_direction);
    if (corner.scrollToRect) {
        scrollRectToVisible(corner.rect);
    } else {
        setOffset(corner.offset);
    }
}

void ScrollImage::setOrientationAnimate(int orient, bool animate) {
    const auto rotation = RotationFor(orient, _orient, _isvert, screct.size.width);
    if (!rotation) return;
    // Orientation and uprightness change at once, but the frame keeps its old zoom until `add`
    // runs.
    _isvert = rotation->isvert;
    _orient = orient;
    auto *animation = new UITransformAnimation(_imageview);
    animation->setStartTransform(_matrixprev);
    animation->setEndTransform(rotation->transform);
    UIAnimator().addAnimationWithDurationStart(
        animation, animate ? kRotationSeconds : kQuickRotationSeconds, true);
    // The next turn starts from this transform, so it continues from where this one ends.
    _matrixprev = rotation->transform;
    // The delay outlasts the 0.5 s turn by 0.01 s, so the frame is not resized in mid-animation; a
    // quick turn waits just as long.
    NSTimer::scheduledTimerWithTimeInterval(kRefitSeconds, this, [this] { add(); });
}

void ScrollImage::add() {
    fitRect();
    // Told before `zoomEnded`, so a directly connected listener can still move or zoom the page;
    // if that sets it gliding, `zoomRested` waits for the glide.
    emit refitted();
    zoomEnded();
}

void ScrollImage::zoomEnded() {
    m_zoomToSettle = true;
    if (!isMoving()) settleZoom();
}

void ScrollImage::settleZoom() {
    if (!m_zoomToSettle) return;
    // Cleared before the signal, so one zoom change is told once and later stops after plain
    // scrolling tell nothing.
    m_zoomToSettle = false;
    emit zoomRested();
}
