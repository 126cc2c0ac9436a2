#pragma once
// The page viewer: one open book, its current page, and two page scrollers that take turns on
// screen, so that a page turn slides from the old page's scroller to the new page's one. The
// reading position is stored at every step; the end of the book goes to the delegate. While a
// book is shown and the reader rests, the page the next turn will show is decoded ahead on a
// worker, so that the turn only swaps it in. Turns that come faster than pages (a held key,
// quick taps) store every step, but only the page that stays on screen is decoded. Once a zoom
// comes to rest, the page on screen is decoded again on another worker for the pixels it then
// covers.

#include <unzip.h>

#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

#include "book_path.h"
#include "page_decoder.h"
#include "page_list.h"
#include "page_preparer.h"
#include "scroll_image.h"
#include "ui_view.h"

class ImageView;
class UITransitionView;

class ImageViewDelegate {
public:
    virtual ~ImageViewDelegate() = default;
    // Past the last page, before the first, or the home corner.
    virtual void imageViewFileEnd(ImageView *view, ImageView *sender) = 0;
};

// 1 while a page turn is carried out: a turn asked for inside another is ignored.
extern uint8_t isDoing;

class ImageView : public UIView, public ScrollImageDelegate {
    Q_OBJECT
public:
    explicit ImageView(CGRect frame, QWidget *parent = nullptr);
    ~ImageView() override;

    // Rubber-banding of both scrollers, and their deceleration from a scroll speed of 1 to 100.
    void setScrollDecelerationFactor(signed char bounce, float speed);
    void setImageDelegate(ImageViewDelegate *delegate) { _fileDelegate = delegate; }

    // Opens the book at a logical path and starts at its first page; a file that is no zip
    // archive opens as a book without pages.
    void setFile(const QString &path);
    // A negative page starts at the first one; a page past the end ends the book when shown.
    void setPage(int page);
    // Shows the current page on the scroller on screen: 0 shown, 1 not an image (nothing
    // changes), -1 nothing to show (no book; or past the end or gone, and the book has ended).
    int reloadFile();
    void fitImage();
    // Steps forwards or backwards to the next page that is an image, storing every index
    // passed; past either end the book ends. nextFile answers 0 when a page is shown, -1 when
    // the book ended or had nothing to show.
    int nextFile();
    void prevFile();
    void dofileEnd();

    // Page turns, from the scrollers' touches, the tilt and the keyboard; arguments unused.
    void scrollImageFileNext(ScrollImage *scroller, QObject *object) override;
    void scrollImageFilePrev(ScrollImage *scroller, QObject *object) override;
    void scrollImageFileEnd(ScrollImage *scroller, QObject *object) override;
    // Orientations 1 to 4 turn the pages; both scrollers are told of any code.
    void setOrientation(int orient);
    // An accelerometer report, gravity along the device's axes: tilting turns pages while the
    // setting is on and a book is shown.
    void gravityGyGz(float gx, float gy, float gz);

    ScrollImage *scroller1() const { return _scroller1; }
    ScrollImage *scroller2() const { return _scroller2; }
    ScrollImage *currentScroller() const { return _currentscroll; }
    UITransitionView *transitionView() const { return _transition; }
    uint32_t currentPosition() const { return _currentpos; }
    int pageCount() const { return int(filenamelist.size()); }
    int orientation() const { return _orient; }
    bool pageSizeChanged() const { return toResize; }
    const PagePreparer &preparer() const { return *m_preparer; }
    const PagePreparer &sharpener() const { return *m_sharpener; }
    // What the page at `page` of the open book is decoded for now.
    PreparedFor preparedFor(uint32_t page) const;
    // What the page on screen is decoded again for: the zoom it is shown at.
    PreparedFor sharpFor() const;

private:
    // The screen a decoded page was sized for: fitted to the screen, a page's size depends on
    // whether the screen stands upright or turned; at its own size, on neither.
    enum class DecodedFor : uint8_t { OwnSize, UprightScreen, TurnedScreen };
    struct HeldPage {
        PreparedFor key;
        CGSize ownSize;
        signed char flag = 0;
    };

    // How a step looks at the page it comes to: decoding it onto the scroller on screen, or only
    // finding out what that decode would answer, for a page that a burst of turns passes over.
    enum class PageLook : uint8_t { Show, Pass };

    ScrollImage *makeScroller(CGRect frame, float rubberBand);
    // The current page's decode: for the screen's pixels at the zoom that fits the page.
    PageDecodeRequest decodeRequest() const;
    DecodedFor decodingFor() const;
    QByteArray bookHostPath() const;
    int lookAtPage(PageLook look);
    int stepForward(PageLook look);
    void stepBackward(PageLook look);
    // A turn, or its request while more turns may be waiting to be delivered.
    void turnPage(bool forward);
    // The turns that waited: each but the last passes its pages; the last is shown.
    void turnWaitingPages();
    void showTurn(bool forward);
    void closeArchive();
    DecodedFor &decodedFor(const ScrollImage *scroller);
    std::optional<HeldPage> &holding(const ScrollImage *scroller);
    // The page the scroller holds, when it is the current page decoded as it would be now.
    std::optional<PageImage> heldPage(ScrollImage *scroller);
    // Asks the worker for the page the next turn in the reading direction will show, once the
    // events at hand are handled (the viewer is then on screen, or not).
    void schedulePrepareAhead();
    void prepareAhead();
    // Decodes the page on screen again when its bitmap was made for another size than the one
    // its zoom shows; the result replaces the bitmap only if it still fits the page shown.
    void sharpenShownPage();
    void showSharpPage();

    ScrollImage *_scroller1;
    ScrollImage *_scroller2;
    ScrollImage *_currentscroll;
    unzFile zipfile = nullptr;
    std::vector<BookPage> filenamelist;
    uint32_t _currentpos = 0;
    float _currentsize = 0.0f;
    CGSize _imagesize;
    UITransitionView *_transition;
    char _filenamebuf[kBookPathSize] = {};
    ImageViewDelegate *_fileDelegate = nullptr;
    int32_t _orient = 1;
    bool toResize = false;
    // By scroller: what the page it holds was decoded for. A zoom carried from a page sized for
    // the other screen would show the next page at the wrong size.
    DecodedFor _decodedFor[2] = {DecodedFor::OwnSize, DecodedFor::OwnSize};
    // By scroller: the page it holds and what it was decoded for. The scroller that went off
    // screen holds the page before the last turn, so a turn back to it needs no decode.
    std::optional<HeldPage> _held[2];

    PagePreparer *m_preparer;
    PagePreparer *m_sharpener;
    uint64_t m_bookSerial = 0;     // counts the books opened
    bool m_readingForward = true;  // the direction of the last turn
    bool m_aheadScheduled = false;
    std::vector<bool> m_waitingTurns;  // in order: true forwards
};
