#pragma once
// One page view of the viewer: a scroller whose only content is an image view showing a page.
// It fits the page to the screen for the orientation, sizes it for any zoom, brings a fresh
// page to its start corner and turns the page when the orientation changes. Its touches add a
// two-finger pinch, the corner squares and the edge swipes to the scroller's own dragging.

#include "geometry.h"
#include "reading_direction.h"
#include "ui_alert_sheet.h"
#include "ui_image.h"
#include "ui_scroller.h"

class ScrollImage;
class UIImageView;
enum class TouchAction;

class ScrollImageDelegate {
public:
    virtual ~ScrollImageDelegate() = default;
    virtual void scrollImageFileNext(ScrollImage *scroller, QObject *object) = 0;
    virtual void scrollImageFilePrev(ScrollImage *scroller, QObject *object) = 0;
    // The home corner: leave the book.
    virtual void scrollImageFileEnd(ScrollImage *scroller, QObject *object) = 0;
};

// The page area, in points from the screen's top-left corner; set by each new scroller.
extern CGRect screct;
// The lowest zoom a pinch reaches: the zoom of the page fitted last, by whichever scroller.
extern float kMinScale;

class ScrollImage : public UIScroller, public UIScrollerTapDelegate, public UIAlertSheetDelegate {
    Q_OBJECT
public:
    // Also sets `screct` from the screen's content rectangle, less the status bar while the
    // settings keep it shown.
    explicit ScrollImage(CGRect frame, QWidget *parent = nullptr);

    // Also sets `screct` anew, for the screen the frame follows; the page keeps its zoom.
    void setFrame(CGRect frame) override;

    void setScrollDelegate(ScrollImageDelegate *delegate) { _mdelegate = delegate; }
    // The book's direction: which way the swipes and page buttons turn, and the start corner.
    void setReadingDirection(ReadingDirection direction) { m_direction = direction; }
    // Shows `image` at its own size; the caller fits it or sets a zoom next. `flag` 1 tells that
    // the image is a redraw made for this page.
    void setImageFromImage(const UIImage &image, signed char flag);
    // Shows the page from other pixels of the same size in points: the zoom, the frame and the
    // offset stay, only the sharpness changes. An image of another size is not taken.
    void replaceImage(const UIImage &image);
    // Zooms the page to fit the screen (that zoom becomes kMinScale) and goes to its start
    // corner; nothing while the image has no area.
    void fitRect();
    // The zoom fitRect comes to.
    float fitPercent() const;
    // Whether the images handed over next are one page however wide (two pages side by side),
    // fitted whole rather than as a spread.
    void setFitsAsOnePage(bool onePage) { m_onePage = onePage; }
    bool fitsAsOnePage() const { return m_onePage; }
    // Sizes the image view and the content for the current zoom.
    void resizeImage();
    // Any zoom, without limits.
    void setPercent(float percent);
    float getPercent() const { return _fCurrentPercent; }
    // The zoom the image view was last sized for: a pinch above kMaxPinchResize goes on
    // counting while the page keeps its size.
    float shownPercent() const { return m_shownPercent; }
    // Goes to the page's start corner: its top-right corner as the reader sees it (upside down,
    // the screen's top-left corner); its top-left corner in a book read left to right.
    void scrollToTopRight();
    // Turns the page to orientation 1 to 4, in 0.5 s when animated, else at once, and fits it
    // again 0.51 s later. The current orientation and invalid ones are ignored.
    void setOrientationAnimate(int orient, bool animate);
    // The re-fit after a turn.
    void add();

    void mouseDown(const GSEvent &event) override;
    void mouseDragged(const GSEvent &event) override;
    void mouseUp(const GSEvent &event) override;
    // A tap turns nothing of its own (the touch-up rules act first): it is only told as tapped.
    void viewHandleTapWithCountEvent(UIScroller *view, int count, const GSEvent &event) override;
    // Any button dismisses the sheet.
    void alertSheetButtonClicked(UIAlertSheet *sheet, int button) override;

    const UIImage &image() const { return _currentimage; }
    UIImageView *imageView() const { return _imageview; }
    int orientation() const { return _orient; }
    bool isUpright() const { return _isvert; }
    // The transform last given to the image view.
    CGAffineTransform transform() const { return _matrixprev; }
    bool isZooming() const { return _bZooming; }

signals:
    // The zoom has come to rest at a new value, by a pinch or the re-fit after a turn, and the
    // scroller is still: the page may be decoded again for the size it is shown at.
    void zoomRested();
    // A touch went down and up without moving and chose no page action; window points.
    void tapped(CGPoint location);
    // Two fingers went down and up without pinching.
    void twoFingerTapped();
    // The page was fitted again after a rotation, before its zoom is told as rested.
    void refitted();

private:
    // Sends the action's message; false when there is none to send.
    bool sendAction(TouchAction action);
    // The zoom has changed for good: zoomRested once no glide or spring-back runs.
    void zoomEnded();
    void settleZoom();

    float _fDistancePrev = 0.0f;
    bool _bZooming = false;
    bool m_pinched = false;  // the two-finger touch under way has zoomed or moved: no tap
    float _fCurrentPercent = 1.0f;
    UIImage _currentimage;
    CGSize _imagesize;
    UIImageView *_imageview;
    ScrollImageDelegate *_mdelegate = nullptr;
    CGPoint _centerpoint;     // the pinch's centre, kept as designed; nothing reads it
    bool _isVertical = true;  // kept as designed; `_isvert` is the one in use
    CGAffineTransform _matrixprev = CGAffineTransformIdentity;
    bool _isvert = true;
    int _orient = 1;
    signed char _maeFlag = 0;  // the flag of the image handed over, as designed; nothing reads it
    CGPoint _cgpDown;
    CGPoint _cgpUp;
    float m_shownPercent = 1.0f;
    bool m_zoomToSettle = false;
    bool m_onePage = false;
    ReadingDirection m_direction = ReadingDirection::RightToLeft;
};
