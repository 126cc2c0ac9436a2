#pragma once
// The page viewer: two page scrollers that take turns on screen, so that a page turn slides from
// the old page's scroller to the new page's one, over the open book (book.h), which keeps the
// pages, the current page and the stored positions. A turn is applied to the book the moment
// it is asked for; only drawing its page waits while more input is at hand, so turns that come
// faster than pages (a held key, quick taps) store every step and draw the page that stays, once.
// Once a zoom comes to rest, the page on screen is decoded again on a worker for the pixels it
// then covers.

#include <QString>
#include <cstdint>

#include "book.h"
#include "page_preparer.h"
#include "scroll_image.h"
#include "ui_view.h"

class ImageView;
class PanelStepper;
class UITransitionView;

class ImageViewDelegate {
public:
    virtual ~ImageViewDelegate() = default;
    // Past the last page, before the first, or the home corner.
    virtual void imageViewFileEnd(ImageView *view, ImageView *sender) = 0;
};

// 1 while a page turn is carried out: a turn asked for inside another is ignored.
extern uint8_t isDoing;

class ImageView : public UIView, public ScrollImageDelegate, private BookOwner {
    Q_OBJECT
public:
    explicit ImageView(CGRect frame, QWidget *parent = nullptr);
    ~ImageView() override;

    // The screen's size changed: the scrollers take the new frame, and as after a rotation the
    // page on screen is fitted again and decoded again once at rest; the pages ahead are
    // prepared anew for the new screen.
    void setFrame(CGRect frame) override;
    // The screen's density changed, its size in points kept: the page on screen is fitted again
    // and decoded again once at rest for the new pixels, and the pages ahead prepared anew.
    void refitToScreen();

    // Rubber-banding of both scrollers, and their deceleration from a scroll speed of 1 to 100.
    void setScrollDecelerationFactor(signed char bounce, float speed);
    void setImageDelegate(ImageViewDelegate *delegate) { _fileDelegate = delegate; }

    // Opens the book at a logical path and starts at its first page; a file that is no
    // archive opens as a book without pages.
    // The book's reading direction decides which way the turns go.
    void setFile(const QString &path);
    // A negative page starts at the first one; a page past the end ends the book when shown.
    void setPage(int page) { m_book.setPage(page); }
    // The same for a stored reading position (see Book::setSavedPage).
    void setSavedPage(int stored) { m_book.setSavedPage(stored); }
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
    // Turns "Panel by panel" on or off while reading, and keeps it so.
    void togglePanelView();

    // The open book: its pages, the current page and the stored positions.
    const Book &book() const { return m_book; }

signals:
    // A page has been put on `scroller`, the one on screen: the book opened, a turn, a reload.
    void pageShown(ScrollImage *scroller);

private:
    // The screen a decoded page was sized for: fitted to the screen, a page's size depends on
    // whether the screen stands upright or rotated; at its own size, on neither.
    // EarlierScreen: fitted to the screen the window had before it was resized.
    enum class DecodedFor : uint8_t { OwnSize, UprightScreen, RotatedScreen, EarlierScreen };

    void bookFileEnd() override;
    PageDecodeRequest pageTarget() const override;

    ScrollImage *makeScroller(CGRect frame, float rubberBand, const char *name);
    DecodedFor decodingFor() const;
    bool readsLeftToRight() const { return m_book.direction() == ReadingDirection::LeftToRight; }
    int holderOf(const ScrollImage *scroller) const { return scroller == _scroller1 ? 0 : 1; }
    DecodedFor &decodedFor(const ScrollImage *scroller) { return _decodedFor[holderOf(scroller)]; }
    // Puts the page looked at on the scroller on screen; it came by a turn in `forward`.
    int showLooked(LookedPage looked, bool forward = true);
    // Panel view learns of the page on screen, whose panels are found now if it has none.
    void showPanelsOf(const Page &page, bool forward);
    // A turn: applied to the book at once, and drawn now or once the input at hand is handled.
    void turnPage(bool forward);
    // Draws the turn that waited, if any.
    void drawWaitingTurn();
    // Swaps the scrollers and shows the turn's page: stepped to now, or already stepped to by
    // `applied` turns; after several, the page comes as a cut, since no slide could follow them.
    void showTurn(bool forward, int applied);
    // Decodes the page on screen again when its bitmap was made for another size than the one
    // its zoom shows; the result replaces the bitmap only if it still fits the page shown.
    void sharpenShownPage();
    void showSharpPage();
    // What the page on screen is decoded again for: the zoom it is shown at.
    PreparedFor sharpFor() const;

    ScrollImage *_scroller1;
    ScrollImage *_scroller2;
    ScrollImage *_currentscroll;
    float _currentsize = 0.0f;
    UITransitionView *_transition;
    ImageViewDelegate *_fileDelegate = nullptr;
    int32_t _orient = 1;
    // By scroller: what the page it holds was decoded for. A zoom carried from a page sized for
    // the other screen would show the next page at the wrong size.
    DecodedFor _decodedFor[2] = {DecodedFor::OwnSize, DecodedFor::OwnSize};

    Book m_book;
    PagePreparer *m_sharpener;
    PanelStepper *m_panels;
    int m_turnsUndrawn = 0;       // turns applied whose page is not drawn yet
    bool m_drawForward = true;    // the direction of the last of them
    bool m_endedUndrawn = false;  // the book ended while a turn waited to be drawn
};
