#include "image_view.h"

#include <utility>

#include "fit_geometry.h"
#include "input_queue.h"
#include "panel_stepper.h"
#include "pref_data.h"
#include "reader_settings.h"
#include "reduced_motion.h"
#include "tilt_detector.h"
#include "ui_hardware.h"
#include "ui_transition_view.h"
#include "viewing_state.h"

uint8_t isDoing = 0;

namespace {

constexpr float kFirstRubberBand = 50.0f;
constexpr float kSecondRubberBand = 10.0f;

// Transition styles by orientation: {backward, forward}. The upright orientations slide
// sideways, the rotated ones up and down, each the way the reader's page moves.
constexpr int kTurnStyles[4][2] = {{1, 2}, {2, 1}, {3, 7}, {7, 3}};

// A turn slides unless the reader or the desktop asked for cuts.
bool turnsSlide() {
    return readerSettings.slidePages && !DesktopReducesMotion();
}

// The screen's content rectangle at the origin: where the turns slide.
CGRect contentFrame() {
    CGRect content = UIHardware::fullScreenApplicationContentRect();
    content.origin = CGPointZero;
    return content;
}

}  // namespace

ImageView::ImageView(CGRect frame, QWidget *parent)
    : UIView(frame, parent),
      m_book(*this, this),
      m_sharpener(new PagePreparer(this)),
      m_panels(new PanelStepper(this)) {
    _scroller1 = makeScroller(frame, kFirstRubberBand, "_scroller1");
    _scroller2 = makeScroller(frame, kSecondRubberBand, "_scroller2");
    setScrollDecelerationFactor(static_cast<signed char>(prefData.bounce),
                                float(prefData.scrollSpeed));
    _transition = new UITransitionView(contentFrame());
    _currentscroll = _scroller1;
    addSubview(_transition);
    _transition->transitionToView(0, _currentscroll);
    m_sharpener->setObjectName("sharpener");
    connect(m_sharpener, &PagePreparer::prepared, this, [this] { showSharpPage(); });
    connect(m_panels, &PanelStepper::rested, this, [this] { sharpenShownPage(); });
    connect(&m_book, &Book::panelsFound, this, [this](int holder) {
        if (holder == holderOf(_currentscroll)) m_panels->panelsFound(*m_book.held(holder)->panels);
    });
}

ImageView::~ImageView() = default;

void ImageView::setFrame(CGRect frame) {
    if (frame == this->frame()) return;
    UIView::setFrame(frame);
    _transition->setFrame(contentFrame());
    for (ScrollImage *scroller : {_scroller1, _scroller2}) {
        scroller->setFrame(frame);
        DecodedFor &decoded = decodedFor(scroller);
        if (decoded != DecodedFor::OwnSize) decoded = DecodedFor::EarlierScreen;
    }
    refitToScreen();
}

void ImageView::refitToScreen() {
    m_book.schedulePrepareAhead();
    _currentscroll->add();
    m_panels->showArrival(false);
}

ScrollImage *ImageView::makeScroller(CGRect frame, float rubberBand, const char *name) {
    auto *scroller = new ScrollImage(frame, this);
    scroller->setObjectName(name);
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
    connect(scroller, &ScrollImage::twoFingerTapped, this, &ImageView::togglePanelView);
    connect(scroller, &ScrollImage::refitted, this, [this, scroller] {
        if (scroller == _currentscroll) m_panels->pageRefitted();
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

void ImageView::setFile(const QString &path) {
    m_book.setFile(path);
    for (ScrollImage *scroller : {_scroller1, _scroller2})
        scroller->setReadingDirection(m_book.direction());
}

PageDecodeRequest ImageView::pageTarget() const {
    return {_orient, prefData.fitScreen == 1, screct.size, devicePixelRatioF(),
            0.0f,    UIHardware::screenSize()};
}

int ImageView::reloadFile() {
    return showLooked(m_book.lookAtPage(PageVisit::Show));
}

int ImageView::showLooked(LookedPage looked, bool forward) {
    if (!looked.page) return looked.result;
    Page &page = *looked.page;
    decodedFor(_currentscroll) = decodingFor();
    m_book.hold(holderOf(_currentscroll), page);
    _currentscroll->setFitsAsOnePage(page.image.paired);
    _currentscroll->setImageFromImage(UIImage(std::move(page.image.bitmap), page.image.size),
                                      page.image.flag);
    showPanelsOf(page, forward);
    emit pageShown(_currentscroll);
    return looked.result;
}

void ImageView::showPanelsOf(const Page &page, bool forward) {
    if (!readerSettings.panelByPanel) return;
    m_panels->pageCame(_currentscroll, page.panels, forward);
    if (!page.panels) m_book.findPanels(holderOf(_currentscroll));
}

void ImageView::togglePanelView() {
    readerSettings.panelByPanel = !readerSettings.panelByPanel;
    SaveReaderSettings();
    m_book.schedulePrepareAhead();  // the pages ahead are prepared anew, with panels or without
    const Page *shown = m_book.held(holderOf(_currentscroll));
    if (readerSettings.panelByPanel && shown) {
        showPanelsOf(*shown, true);
        m_panels->showArrival(true);
    } else if (!readerSettings.panelByPanel) {
        m_panels->stop();
        _currentscroll->fitRect();
        sharpenShownPage();
    }
}

ImageView::DecodedFor ImageView::decodingFor() const {
    if (prefData.fitScreen != 1) return DecodedFor::OwnSize;
    return IsPortrait(_orient) ? DecodedFor::UprightScreen : DecodedFor::RotatedScreen;
}

PreparedFor ImageView::sharpFor() const {
    PreparedFor key = m_book.preparedFor(m_book.currentPosition());
    // A page fitted to the screen of the orientation or the window size before keeps its size in
    // points until the next turn: it is decoded again for that size, so that only its pixels
    // change.
    if (const Page *held = m_book.held(holderOf(_currentscroll))) {
        key.orient = held->preparedFor.orient;
        key.half = held->preparedFor.half;      // and its half, cut as it was
        key.paired = held->preparedFor.paired;  // or its partner beside it
        key.screen = held->preparedFor.screen;
    }
    key.zoom = _currentscroll->shownPercent();
    key.panels = false;  // the panels are those of the page's first decode
    return key;
}

void ImageView::sharpenShownPage() {
    const uint32_t current = m_book.currentPosition();
    if (!m_book.isOpen() || current >= uint32_t(m_book.pageCount())) return;
    const Page *held = m_book.held(holderOf(_currentscroll));
    if (!held) return;
    const UIImage &image = _currentscroll->image();
    const float zoom = _currentscroll->shownPercent();
    const QSize wanted =
        PageBitmapSize(image.size(), held->image.ownSize, zoom, devicePixelRatioF());
    if (image.imageRef().size() == wanted) {
        m_sharpener->clear();  // back at the size it was decoded for: nothing under way counts
        return;
    }
    const PreparedFor key = sharpFor();
    PageDecodeRequest request = m_book.decodeRequest();
    request.orient = key.orient;
    request.screen = key.screen;
    request.zoom = zoom;
    request.cropBox = held->image.crop;  // the part of the page shown, however a finer decode looks
    m_sharpener->prepare(m_book.file(), m_book.page(current), key, request, m_book.partnerFor(key));
}

void ImageView::showSharpPage() {
    std::optional<PreparedPage> sharp = m_sharpener->take(sharpFor());
    if (!sharp || sharp->status != PageReadStatus::Read) return;
    m_book.holdSharper(holderOf(_currentscroll), sharp->image.bitmap);
    _currentscroll->replaceImage(UIImage(std::move(sharp->image.bitmap), sharp->image.size));
}

void ImageView::fitImage() {
    _currentscroll->fitRect();
    m_panels->showArrival(false);
}

int ImageView::nextFile() {
    return showLooked(m_book.stepForward(PageVisit::Show));
}

void ImageView::prevFile() {
    showLooked(m_book.stepBackward(PageVisit::Show), false);
}

void ImageView::dofileEnd() {
    m_book.dofileEnd();
}

void ImageView::bookFileEnd() {
    m_sharpener->clear();
    if (m_turnsUndrawn > 0) m_endedUndrawn = true;
    if (_fileDelegate) _fileDelegate->imageViewFileEnd(this, this);
}

void ImageView::scrollImageFileNext(ScrollImage *, QObject *) {
    turnPage(true);
}

void ImageView::scrollImageFilePrev(ScrollImage *, QObject *) {
    turnPage(false);
}

void ImageView::scrollImageFileEnd(ScrollImage *, QObject *) {
    drawWaitingTurn();
    dofileEnd();
}

void ImageView::turnPage(bool forward) {
    if (isDoing == 1) return;
    // In panel view a turn moves to the page's next panel while there is one.
    if (m_turnsUndrawn == 0 && m_panels->step(forward)) return;
    isDoing = 1;
    if (m_turnsUndrawn == 0) m_book.startSearch();  // the turns that come together search as one
    // More events may hold more turns: this one is applied now, and its page drawn once they
    // are handled, so that the turns that came together decode only the page that stays.
    if (m_turnsUndrawn > 0 || WindowSystemEventsWaiting()) {
        if (m_turnsUndrawn == 0) {
            QMetaObject::invokeMethod(
                this, [this] { drawWaitingTurn(); }, Qt::QueuedConnection);
        }
        ++m_turnsUndrawn;
        m_drawForward = forward;
        m_book.turn(forward, PageVisit::Pass);
    } else {
        showTurn(forward, 0);
    }
    isDoing = 0;
}

void ImageView::drawWaitingTurn() {
    if (m_turnsUndrawn == 0 || isDoing == 1) return;
    const int applied = std::exchange(m_turnsUndrawn, 0);
    // A book that ended under the turns has nothing more to draw: its viewer is being left.
    if (std::exchange(m_endedUndrawn, false)) return;
    isDoing = 1;
    showTurn(m_drawForward, applied);
    isDoing = 0;
}

void ImageView::showTurn(bool forward, int applied) {
    const CGPoint offset = _currentscroll->offset();
    _currentsize = _currentscroll->getPercent();
    const DecodedFor leaving = decodedFor(_currentscroll);
    _currentscroll = _currentscroll == _scroller1 ? _scroller2 : _scroller1;
    const bool slides = applied <= 1 && turnsSlide();  // a burst lands on its page as a cut
    // Left to right, the pages slide the other way.
    const bool slidesForward = forward != readsLeftToRight();
    const int style = slides ? kTurnStyles[_orient - 1][slidesForward ? 1 : 0] : 0;
    _transition->transitionToView(style, _currentscroll);
    showLooked(applied > 0 ? m_book.showTurned(forward) : m_book.turn(forward, PageVisit::Show),
               forward);
    // A page sized for another screen than the one before it starts fitted, as a fresh page.
    const bool sameScreen = decodedFor(_currentscroll) == leaving;
    if (prefData.keepScale == 1 && !m_book.pageSizeChanged() && sameScreen) {
        _currentscroll->setPercent(_currentsize);
    } else {
        _currentscroll->fitRect();
    }
    if (prefData.moveToTopRight == 1) {
        _currentscroll->scrollToTopRight();
    } else {
        _currentscroll->setOffset(offset);
    }
    m_panels->showArrival(false);
    sharpenShownPage();  // a zoom kept from the page before
}

void ImageView::setOrientation(int orient) {
    drawWaitingTurn();  // turns asked for before the rotation are drawn before it
    if (IsValidOrientation(orient) && orient != _orient) {
        _orient = orient;
        m_book.schedulePrepareAhead();  // the page ahead is decoded anew for the new orientation
    }
    if (orient != _currentscroll->orientation()) m_panels->rotationStarts();
    const bool firstOnScreen = _currentscroll == _scroller1;
    _scroller1->setOrientationAnimate(orient, firstOnScreen);
    _scroller2->setOrientationAnimate(orient, !firstOnScreen);
}

void ImageView::gravityGyGz(float gx, float, float) {
    if (prefData.gravitySlide == 0 || IsViewingComic == 0) return;
    const TiltTurn tilt = DetectTilt(gx);
    // Left to right, a tilt turns the other way: towards the side the next page lies on.
    if (tilt != TiltTurn::None) turnPage((tilt == TiltTurn::Next) != readsLeftToRight());
}
