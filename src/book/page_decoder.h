#pragma once
// Reads one page of an open book and decodes it for the pixels it covers on screen.
//
// The sizes the system works with stay in points: the redraw sizes of the fit rules, the zooms,
// the scroller's frames. The bitmap actually kept is decoded for the device pixels the page
// covers at the zoom it is shown at (its size in points times the zoom times the device pixel
// ratio), never above the image's own size nor kMaxBitmapPixels, and is drawn scaled to its
// size in points. So a page is sharp on a dense screen, and no page, however its header lies,
// costs more memory than these bounds.
//
// ReadPageData and DecodePageData are headless and keep no state (but a count of decodes):
// DecodePageData may run on any thread, ReadPageData on any thread that owns the archive it is
// given.

#include <QImage>
#include <QRect>
#include <algorithm>
#include <functional>

#include "geometry.h"
#include "page_list.h"

// What reading a page comes to: the page, the end of the book, or no image, for its reason.
enum class PageReadStatus {
    Read,     // the page was read (and decoded, by the calls that decode): `out` holds it
    Missing,  // the member cannot be located: the book ends here
    // No image:
    NoSignature,     // its first bytes are no image format's header
    OverByteLimit,   // above kMaxPageBytes uncompressed
    Truncated,       // its bytes cannot be read in full, or they do not decode
    OverPixelBound,  // it declares, or its redraw or its decode needs, more than a pixel bound
    TooManyScans,    // a JPEG of more than kMaxJpegScans scans
    SearchSpent,     // not read: the search for a page that is an image spent its budget
};

inline bool IsNotImage(PageReadStatus status) {
    return status != PageReadStatus::Read && status != PageReadStatus::Missing;
}

// The viewer's `_imagesize` and `toResize`, carried from one decode to the next.
struct PageDecodeState {
    CGSize imagesize;
    bool toResize = false;
};

// What a page is decoded for.
struct PageDecodeRequest {
    int orient = 1;          // 1, 2 portrait; 3, 4 landscape: for the fit rules and the fit zoom
    bool fitScreen = false;  // the "Fit Screen" setting
    CGSize area{320, 480};   // the page area in points that the fit zoom fits the page to
    qreal devicePixelRatio = 1.0;
    float zoom = 0.0f;  // the zoom the page is shown at; 0 for the zoom that fits it to `area`
    CGSize screen = kPhoneScreen;  // the screen in points, portrait, that the fit rules fit to
    // The page's uniform margins are cropped (see FindMarginCrop): the part kept is fitted as a
    // page of its own size, its bitmap made for the pixels that part covers.
    bool cropMargins = false;
    // The part to keep, in the page's own pixels, when already decided (a page decoded again for
    // a zoom keeps the part it was shown with); null: found on the decode.
    QRect cropBox = QRect();
};

struct PageImage {
    QImage bitmap;         // owns its pixels; drawn scaled to `size`
    CGSize size;           // the size in points: the fit rules' redraw size, else the own size
    CGSize ownSize;        // the image's own size, from its header when it declares one
    signed char flag = 0;  // 1 when `size` is a redraw size, 0 when it is the image's own
    bool halved = false;   // one half of a page wider than tall; the sizes are the half's
    // With margins cropped, the part of the page kept, in its own pixels (the whole page when it
    // is left whole); the sizes are the part's. Null when margins are not cropped.
    QRect crop;
    bool paired = false;  // two pages side by side; the sizes are the pair's
};

// Uncompressed pages above this many bytes are not read.
inline constexpr unsigned long kMaxPageBytes = 2097152;
// Images declaring more pixels than this, or whose redraw size has more, are not decoded: a few
// hostile bytes must not make the decoder allocate gigabytes.
inline constexpr long long kMaxPagePixels = 64ll * 1024 * 1024;
// What one decode may allocate for the whole image: a full decode's 32-bit pixels, or the
// coefficient buffer of a progressive JPEG. A JPEG above it is decoded at a reduced scale; an
// image of another format above it is no image.
inline constexpr long long kMaxDecodeBytes = 64ll * 1024 * 1024;
// The most pixels a kept bitmap has: a page at twice the fit zoom on a screen of scale 2 and
// more, while the memory of two shown pages stays a small part of the reader's.
inline constexpr long long kMaxBitmapPixels = 6ll * 1024 * 1024;

// What one search for a page that is an image (a turn, a burst of turns, the opening of a book)
// may spend on members whose first bytes look like an image's but which do not decode: their
// bytes inflated, each counted as at least kMinWastedBytes for the decode tried on it. Past the
// budget, the members the search comes to are taken for no image unread, so that a book of
// thousands of look-alike members costs a search a bounded time whatever it holds: the search
// runs on to the end of the book.
inline constexpr qint64 kPageSearchBudgetBytes = 16ll * 1024 * 1024;
inline constexpr qint64 kMinWastedBytes = 64ll * 1024;

class PageSearch {
public:
    // Whether members that look like images are still read whole.
    bool mayRead() const { return m_wasted < kPageSearchBudgetBytes; }
    // A member of `bytes` read whole did not decode.
    void wasted(qint64 bytes) { m_wasted += std::max(bytes, kMinWastedBytes); }
    qint64 wastedBytes() const { return m_wasted; }

private:
    qint64 m_wasted = 0;
};

// Locates the page by its recorded position and reads its member whole into `data`, once its
// first bytes show an image format's header: a member that is no image costs a header read. A
// member that `search` (when given) may no longer read is no image.
PageReadStatus ReadPageData(Archive &archive, const BookPage &page, QByteArray &data,
                            const PageSearch *search = nullptr);

// Decodes page data for `request`, redrawing it where the fit rules ask (fitScreen: fitted to
// the screen for the orientation; otherwise only a page above the size limit, made smaller).
// Why the data is no image when it is none or breaks a bound; `out` is set only on Read.
PageReadStatus DecodePageData(const QByteArray &data, const PageDecodeRequest &request,
                              PageImage &out);

// Draws `size` pixels of a page that is drawn rather than decoded.
using PageRender = std::function<QImage(QSize size)>;

// A page drawn by `render` (a PDF page) whose own size, in points, is `ownSize`: the fit rules
// as for a decoded page, and a bitmap of the pixels it covers at the zoom it is shown at, up to
// kMaxBitmapPixels, however small its own size: OverPixelBound when a bound is broken,
// Truncated when the drawing fails.
PageReadStatus RenderPage(CGSize ownSize, const PageDecodeRequest &request,
                          const PageRender &render, PageImage &out);

// The bitmap's size for a page of `size` points whose own size is `ownSize`, shown at `zoom` on
// a screen of `devicePixelRatio`: the device pixels it covers, bounded as above.
QSize PageBitmapSize(CGSize size, CGSize ownSize, float zoom, qreal devicePixelRatio);

// The fit rules' size for an image of `own` pixels, or 0 x 0 when there is no redraw.
QSize RedrawSize(CGSize own, const PageDecodeRequest &request);

// The size note after a decode of an image of `ownSize`: `toResize` from the change of size
// outside the fit-to-screen mode, where `imagesize` follows each page.
void NotePageSize(CGSize ownSize, bool fitScreen, PageDecodeState &state);

// ReadPageData, DecodePageData and NotePageSize in turn: the viewer's decode of a page.
// `state` changes only on Read; `out` is set only then. A page read whole that does not
// decode is spent from `search`.
PageReadStatus DecodeBookPage(Archive &archive, const BookPage &page,
                              const PageDecodeRequest &request, PageDecodeState &state,
                              PageImage &out, PageSearch *search = nullptr);

// What DecodeBookPage would answer, and the page's own size, from the page's data and its
// image header alone: a page passed over on the way to another is read but not decoded. Only an
// image whose header does not declare its size is decoded; one whose header is sound but whose
// pixels are not counts as an image. `ownSize` is set only on Read. A page read whole that is
// found to be no image is spent from `search`.
PageReadStatus ProbeBookPage(Archive &archive, const BookPage &page,
                             const PageDecodeRequest &request, CGSize &ownSize,
                             PageSearch *search = nullptr);

// How many images have been decoded in this process, on any thread.
long long DecodedPageCount();
// How many of them were decoded on the application's main thread.
long long MainThreadDecodeCount();
