#include "image_view.h"

#include <cstring>
#include <utility>

#include "fit_geometry.h"
#include "host_paths.h"
#include "input_queue.h"
#include "page_data.h"
#include "pref_data.h"
#include "tilt_detector.h"
#include "ui_hardware.h"
#include "ui_transition_view.h"
#include "viewing_state.h"

uint8_t isDoing = 0;

namespace {

constexpr float kFirstRubberBand = 50.0f;
constexpr float kSecondRubberBand = 10.0f;

// Transition styles by orientation: {backward, forward}. The upright orientations slide
// sideways, the turned ones up and down, each the way the reader's page moves.
constexpr int kTurnStyles[4][2] = {{1, 2}, {2, 1}, {3, 7}, {7, 3}};

}  // namespace

ImageView::ImageView(CGRect frame, QWidget *parent)
    : UIView(frame, parent),
      m_preparer(new PagePreparer(this)),
      m_sharpener(new PagePreparer(this)) {
    CGRect content = UIHardware::fullScreenApplicationContentRect();
    content.origin = CGPointZero;
    _scroller1 = makeScroller(frame, kFirstRubberBand);
    _scroller2 = makeScroller(frame, kSecondRubberBand);
    setScrollDecelerationFactor(static_cast<signed char>(prefData.bounce),
                                float(prefData.scrollSpeed));
    _transition = new UITransitionView(content);
    _currentscroll = _scroller1;
    addSubview(_transition);
    _transition->transitionToView(0, _currentscroll);
    // A page found to be no image is passed over: the one after it is prepared next.
    connect(m_preparer, &PagePreparer::prepared, this, [this] { prepareAhead(); });
    connect(m_sharpener, &PagePreparer::prepared, this, [this] { showSharpPage(); });
}

ImageView::~ImageView() {
    closeArchive();
}

ScrollImage *ImageView::makeScroller(CGRect frame, float rubberBand) {
    auto *scroller = new ScrollImage(frame, this);
    scroller->hide();
    scroller->setScrollingEnabled(true);
    scroller->setShowScrollerIndicators(true);
    scroller->displayScrollerIndicators();
    scroller->setAdjustForContentSizeChange(true);
    for (int edge = 0; edge < 4; ++edge) scroller->setRubberBandForEdges(rubberBand, edge);
    scroller->setScrollDelegate(this);
    connect(scroller, &ScrollImage::zoomRested, this, [this, scroller] {
        if (scroller == _currentscroll && isDoing == 0) sharpenShownPage();
    });
    return scroller;
}

void ImageView::setScrollDecelerationFactor(signed char bounce, float speed) {
    for (ScrollImage *scroller : {_scroller1, _scroller2}) {
        scroller->setAllowsRubberBanding(bounce != 0);
        scroller->setAllowsFourWayRubberBanding(bounce != 0);
    }
    const float factor = (101.0f - speed) / -2000.0f + 1.0f;
    _scroller1->setScrollDecelerationFactor(factor);
    _scroller2->setScrollDecelerationFactor(factor);
}

void ImageView::closeArchive() {
    if (zipfile) unzClose(zipfile);
    zipfile = nullptr;
}

void ImageView::setFile(const QString &path) {
    _currentpos = 0;
    closeArchive();
    ++m_bookSerial;
    m_preparer->clear();
    m_sharpener->clear();
    // A path that does not fit the buffer with its terminating zero opens no book, and stores
    // its reading position under no name.
    std::memset(_filenamebuf, 0, sizeof _filenamebuf);
    const bool fits = CopyPathToBuffer(path, _filenamebuf);
    zipfile = fits ? OpenBookArchive(path) : nullptr;
    filenamelist = zipfile ? ReadPageList(zipfile) : std::vector<BookPage>();
}

void ImageView::setPage(int page) {
    _currentpos = page < 0 ? 0u : uint32_t(page);
}

int ImageView::reloadFile() {
    return lookAtPage(PageLook::Show);
}

int ImageView::lookAtPage(PageLook look) {
    if (!zipfile) return -1;
    if (_currentpos >= filenamelist.size()) {
        dofileEnd();
        return -1;
    }
    const bool fitScreen = prefData.fitScreen == 1;
    PageDecodeState state{_imagesize, toResize};
    PageImage page;
    PageReadStatus status;
    if (look == PageLook::Pass) {
        status = m_preparer->knowsNotImage(preparedFor(_currentpos))
                     ? PageReadStatus::NotImage
                     : ProbeBookPage(zipfile, filenamelist[_currentpos], decodeRequest(), state);
    } else if (std::optional<PreparedPage> prepared = m_preparer->take(preparedFor(_currentpos))) {
        status = prepared->status;
        page = std::move(prepared->image);
        if (status == PageReadStatus::Decoded) NotePageSize(page.ownSize, fitScreen, state);
    } else if (std::optional<PageImage> held = heldPage(_currentscroll)) {
        status = PageReadStatus::Decoded;
        page = std::move(*held);
        NotePageSize(page.ownSize, fitScreen, state);
    } else {
        status = DecodeBookPage(zipfile, filenamelist[_currentpos], decodeRequest(), state, page);
    }
    switch (status) {
        case PageReadStatus::Missing:
            dofileEnd();
            return -1;
        case PageReadStatus::NotImage:
            return 1;
        case PageReadStatus::Decoded:
            break;
    }
    _imagesize = state.imagesize;
    toResize = state.toResize;
    if (look == PageLook::Pass) return 0;
    decodedFor(_currentscroll) = decodingFor();
    holding(_currentscroll) = HeldPage{preparedFor(_currentpos), page.ownSize, page.flag};
    _currentscroll->setImageFromImage(UIImage(std::move(page.bitmap), page.size), page.flag);
    schedulePrepareAhead();
    return 0;
}

ImageView::DecodedFor ImageView::decodingFor() const {
    if (prefData.fitScreen != 1) return DecodedFor::OwnSize;
    return IsPortrait(_orient) ? DecodedFor::UprightScreen : DecodedFor::TurnedScreen;
}

ImageView::DecodedFor &ImageView::decodedFor(const ScrollImage *scroller) {
    return _decodedFor[scroller == _scroller1 ? 0 : 1];
}

std::optional<ImageView::HeldPage> &ImageView::holding(const ScrollImage *scroller) {
    return _held[scroller == _scroller1 ? 0 : 1];
}

std::optional<PageImage> ImageView::heldPage(ScrollImage *scroller) {
    const std::optional<HeldPage> &held = holding(scroller);
    if (!held || held->key != preparedFor(_currentpos)) return std::nullopt;
    const UIImage &image = scroller->image();
    return PageImage{image.imageRef(), image.size(), held->ownSize, held->flag};
}

PreparedFor ImageView::preparedFor(uint32_t page) const {
    return {m_bookSerial, page, _orient, prefData.fitScreen == 1, devicePixelRatioF()};
}

PreparedFor ImageView::sharpFor() const {
    PreparedFor key = preparedFor(_currentpos);
    key.zoom = _currentscroll->shownPercent();
    return key;
}

QByteArray ImageView::bookHostPath() const {
    return HostPathBytes(PathFromBuffer(_filenamebuf));
}

void ImageView::schedulePrepareAhead() {
    if (m_aheadScheduled) return;
    m_aheadScheduled = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_aheadScheduled = false;
            prepareAhead();
        },
        Qt::QueuedConnection);
}

void ImageView::prepareAhead() {
    if (IsViewingComic == 0 || !zipfile) return;
    // Past pages known to be no image; stepping back from the first page wraps to a value that
    // is never a page index, as it does for a turn.
    uint32_t ahead = _currentpos;
    do {
        ahead += m_readingForward ? 1u : uint32_t(-1);
    } while (ahead < filenamelist.size() && m_preparer->knowsNotImage(preparedFor(ahead)));
    if (ahead >= filenamelist.size()) return;
    m_preparer->prepare(bookHostPath(), filenamelist[ahead], preparedFor(ahead), decodeRequest());
}

void ImageView::sharpenShownPage() {
    if (!zipfile || _currentpos >= filenamelist.size()) return;
    const std::optional<HeldPage> &held = holding(_currentscroll);
    // A page fitted to the screen of the orientation before keeps its bitmap until it is
    // decoded for the new one at the next turn: decoded now, its size in points would change.
    if (!held || decodedFor(_currentscroll) != decodingFor()) return;
    const UIImage &image = _currentscroll->image();
    const float zoom = _currentscroll->shownPercent();
    const QSize wanted = PageBitmapSize(image.size(), held->ownSize, zoom, devicePixelRatioF());
    if (image.imageRef().size() == wanted) {
        m_sharpener->clear();  // back at the size it was decoded for: nothing under way counts
        return;
    }
    PageDecodeRequest request = decodeRequest();
    request.zoom = zoom;
    m_sharpener->prepare(bookHostPath(), filenamelist[_currentpos], sharpFor(), request);
}

void ImageView::showSharpPage() {
    std::optional<PreparedPage> sharp = m_sharpener->take(sharpFor());
    if (!sharp || sharp->status != PageReadStatus::Decoded) return;
    _currentscroll->replaceImage(UIImage(std::move(sharp->image.bitmap), sharp->image.size));
}

PageDecodeRequest ImageView::decodeRequest() const {
    return {_orient, prefData.fitScreen == 1, screct.size, devicePixelRatioF(), 0.0f};
}

void ImageView::fitImage() {
    _currentscroll->fitRect();
}

int ImageView::nextFile() {
    return stepForward(PageLook::Show);
}

void ImageView::prevFile() {
    stepBackward(PageLook::Show);
}

int ImageView::stepForward(PageLook look) {
    int result = 1;
    while (result == 1) {
        ++_currentpos;
        if (_currentpos >= filenamelist.size()) {
            dofileEnd();
            SetPageData(_filenamebuf, kPageFinished);
            return -1;
        }
        SetPageData(_filenamebuf, int32_t(_currentpos));
        result = lookAtPage(look);
    }
    return result;
}

void ImageView::stepBackward(PageLook look) {
    do {
        const bool wasFirst = _currentpos == 0;
        --_currentpos;  // from the first page to a value that is never a page index
        if (wasFirst) {
            dofileEnd();
            return;
        }
        SetPageData(_filenamebuf, int32_t(_currentpos));
    } while (lookAtPage(look) == 1);
}

void ImageView::dofileEnd() {
    m_preparer->clear();
    m_sharpener->clear();
    if (_fileDelegate) _fileDelegate->imageViewFileEnd(this, this);
}

void ImageView::scrollImageFileNext(ScrollImage *, QObject *) {
    turnPage(true);
}

void ImageView::scrollImageFilePrev(ScrollImage *, QObject *) {
    turnPage(false);
}

void ImageView::scrollImageFileEnd(ScrollImage *, QObject *) {
    turnWaitingPages();
    dofileEnd();
}

void ImageView::turnPage(bool forward) {
    if (isDoing == 1) return;
    // More events may hold more turns: this one waits until they are delivered, so that the
    // turns that came together pass their pages and only the page that stays is decoded.
    if (!m_waitingTurns.empty() || WindowSystemEventsWaiting()) {
        m_waitingTurns.push_back(forward);
        if (m_waitingTurns.size() == 1) {
            QMetaObject::invokeMethod(
                this, [this] { turnWaitingPages(); }, Qt::QueuedConnection);
        }
        return;
    }
    isDoing = 1;
    showTurn(forward);
    isDoing = 0;
}

void ImageView::turnWaitingPages() {
    if (m_waitingTurns.empty() || isDoing == 1) return;
    const std::vector<bool> turns = std::exchange(m_waitingTurns, {});
    const bool viewing = IsViewingComic != 0;
    isDoing = 1;
    // Each turn passed over stores its steps as a turn does; once the book has ended and the
    // viewer is left, the turns after it find no viewer to turn.
    for (size_t i = 0; i < turns.size() && (!viewing || IsViewingComic != 0); ++i) {
        if (i + 1 < turns.size()) {
            m_readingForward = turns[i];
            if (turns[i]) {
                stepForward(PageLook::Pass);
            } else {
                stepBackward(PageLook::Pass);
            }
        } else {
            showTurn(turns[i]);
        }
    }
    isDoing = 0;
}

void ImageView::showTurn(bool forward) {
    m_readingForward = forward;
    const CGPoint offset = _currentscroll->offset();
    _currentsize = _currentscroll->getPercent();
    const DecodedFor leaving = decodedFor(_currentscroll);
    _currentscroll = _currentscroll == _scroller1 ? _scroller2 : _scroller1;
    _transition->transitionToView(kTurnStyles[_orient - 1][forward ? 1 : 0], _currentscroll);
    if (forward) {
        nextFile();
    } else {
        prevFile();
    }
    // A page sized for another screen than the one before it starts fitted, as a fresh page.
    const bool sameScreen = decodedFor(_currentscroll) == leaving;
    if (prefData.keepScale == 1 && !toResize && sameScreen) {
        _currentscroll->setPercent(_currentsize);
    } else {
        _currentscroll->fitRect();
    }
    if (prefData.moveToTopRight == 1) {
        _currentscroll->scrollToTopRight();
    } else {
        _currentscroll->setOffset(offset);
    }
    sharpenShownPage();  // a zoom kept from the page before
}

void ImageView::setOrientation(int orient) {
    turnWaitingPages();  // turns asked for before the rotation are carried out before it
    if (IsValidOrientation(orient) && orient != _orient) {
        _orient = orient;
        schedulePrepareAhead();  // the page ahead is decoded anew for the new orientation
    }
    const bool firstOnScreen = _currentscroll == _scroller1;
    _scroller1->setOrientationAnimate(orient, firstOnScreen);
    _scroller2->setOrientationAnimate(orient, !firstOnScreen);
}

void ImageView::gravityGyGz(float gx, float, float) {
    if (prefData.gravitySlide == 0 || IsViewingComic == 0) return;
    switch (DetectTilt(gx)) {
        case TiltTurn::Next:
            scrollImageFileNext(nullptr, nullptr);
            break;
        case TiltTurn::Previous:
            scrollImageFilePrev(nullptr, nullptr);
            break;
        case TiltTurn::None:
            break;
    }
}
