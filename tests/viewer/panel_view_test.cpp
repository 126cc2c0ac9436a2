// Panel view in the page viewer, with a book on disk: turns step through the panels of each
// page, found on a worker, and through the pages; a pinch leaves the panel; the switch is turned
// by a two-finger tap and kept in Reader.ini; off, turns are page turns as ever.

#include <QFile>
#include <QSignalSpy>
#include <QtTest>
#include <cmath>

#include "fit_geometry.h"
#include "gs_event.h"
#include "host_paths.h"
#include "image_view.h"
#include "page_decoder.h"
#include "page_images.h"
#include "panel_cursor.h"
#include "panel_pages.h"
#include "panel_stepper.h"
#include "reader_settings.h"
#include "scroll_image.h"
#include "touch_geometry.h"
#include "ui_image_view.h"
#include "ui_transition_view.h"
#include "viewer_on_screen.h"
#include "viewing_state.h"
#include "zip_builder.h"

namespace {

const char kBookPath[] = "/var/mobile/Media/Comic/book.zip";
const QSize kPage(640, 960);  // fitted to 320 x 480 points at zoom 1
// Four panels in a grid, in the order a right-to-left book reads them.
const QRect kPanels[] = {
    {330, 20, 290, 450}, {20, 20, 290, 450}, {330, 490, 290, 450}, {20, 490, 290, 450}};
constexpr int kPanelCount = 4;

QRectF Fraction(const QRect &panel) {
    return {double(panel.x()) / kPage.width(), double(panel.y()) / kPage.height(),
            double(panel.width()) / kPage.width(), double(panel.height()) / kPage.height()};
}

}  // namespace

class PanelViewTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void turnsStepThroughPanelsThenPages_data();
    void turnsStepThroughPanelsThenPages();
    void pinchLeavesThePanelAndTheNextTurnGoesOnFromTheNearest();
    void theFirstFrameOfAStepComesWithTheTurn();
    void aTurnPastTheLastPanelComesSharpWithoutDecoding_data();
    void aTurnPastTheLastPanelComesSharpWithoutDecoding();
    void turnedScreensStepThroughPanels_data();
    void turnedScreensStepThroughPanels();
    void switchedOffTurnsArePageTurns();
    void twoFingerTapTurnsPanelViewOnAndOffAndKeepsIt();

private:
    void open();
    void turn(bool forward, const QString &by);
    // Whether no turn slides and no panel glides.
    bool rests() const;
    // Where `panel` of the page shown fills the screen.
    PanelFrame panelFrame(int panel) const;
    // The panel the page shown rests at: -1 while it glides or shows no panel.
    int shownPanel() const;
    // The page shown rests at `panel`'s frame (which, on a turned screen, may be its
    // neighbour's too).
    bool showsPanel(uint32_t page, int panel) const;
    // Whether the page shown is where `panel` of the panels found on it fills the screen (with
    // margins cropped, the panels lie on the part of the page kept).
    bool atFoundPanel(int panel) const;
    bool restsAtFoundPanel(uint32_t page, int panel) const;
    // Whether the page shown has the bitmap a decode for the zoom it is shown at gives: the pixels
    // its view covers, or all the page has.
    bool sharp() const;

    std::unique_ptr<QTemporaryDir> m_dir;
    ImageView *m_view = nullptr;
    ViewerDelegate m_delegate;
};

void PanelViewTest::init() {
    m_dir = std::make_unique<QTemporaryDir>();
    m_view = ShowFreshViewer(*m_dir, &m_delegate);
    QVERIFY(m_view);
    readerSettings.panelByPanel = true;
    std::vector<QPolygonF> frames;
    for (const QRect &panel : kPanels) frames.emplace_back(QRectF(panel));
    ZipBuilder zip;
    for (int i = 0; i < 3; ++i) {
        zip.add(QByteArray::number(i) + ".png",
                EncodeImage(DrawFramedPanels(kPage, frames), "png"));
    }
    QVERIFY(zip.write(HostPath(kBookPath)));
}

void PanelViewTest::cleanup() {
    IsViewingComic = 0;
    delete m_view;
    m_dir.reset();
}

// As the application opens a book: the first page decoded there and then, fitted; its panels
// come from a worker and its first panel glides in.
void PanelViewTest::open() {
    QVERIFY(OpenBook(m_view, kBookPath, 0));
    IsViewingComic = 1;
}

void PanelViewTest::turn(bool forward, const QString &by) {
    ScrollImage *scroller = CurrentScroller(m_view);
    if (by == "corner") {
        QTest::mouseClick(scroller, Qt::LeftButton, {},
                          forward ? QPoint(300, 470) : QPoint(20, 470));
    } else if (forward) {
        m_view->scrollImageFileNext(nullptr, nullptr);
    } else {
        m_view->scrollImageFilePrev(nullptr, nullptr);
    }
}

PanelFrame PanelViewTest::panelFrame(int panel) const {
    const ScrollImage *scroller = CurrentScroller(m_view);
    const CGSize image = scroller->image().size();
    // Never below the page's fit for the orientation, never above the pinch's maximum zoom.
    const float fit = FitZoom(image, screct.size, scroller->isUpright());
    return FramePanel(Fraction(kPanels[panel]), scroller->orientation(), image, screct.size, fit,
                      kMaxPinchResize);
}

bool PanelViewTest::rests() const {
    return !TransitionOf(m_view)->isAnimating() &&
           !m_view->findChild<PanelStepper *>()->isGliding();
}

int PanelViewTest::shownPanel() const {
    if (!rests()) return -1;
    for (int i = 0; i < kPanelCount; ++i) {
        if (showsPanel(BookOf(m_view).currentPosition(), i)) return i;
    }
    return -1;
}

bool PanelViewTest::showsPanel(uint32_t page, int panel) const {
    const ScrollImage *scroller = CurrentScroller(m_view);
    // Within a few points: the panels found on a page decoded for another screen (the page
    // kept from before a rotation) lie a little off the panels drawn.
    const PanelFrame wanted = panelFrame(panel);
    return rests() && BookOf(m_view).currentPosition() == page &&
           std::abs(scroller->shownPercent() / wanted.zoom - 1.0f) < 0.02f &&
           std::abs(scroller->offset().x - wanted.offset.x) < 8.0f &&
           std::abs(scroller->offset().y - wanted.offset.y) < 8.0f;
}

bool PanelViewTest::atFoundPanel(int panel) const {
    const ScrollImage *scroller = CurrentScroller(m_view);
    const Page *shown = BookOf(m_view).held(scroller == Scroller1(m_view) ? 0 : 1);
    if (!shown || !shown->panels || int(shown->panels->size()) <= panel) return false;
    const PanelFrame wanted =
        FramePanelOnScreen((*shown->panels)[size_t(panel)], scroller->orientation(),
                           scroller->image().size(), screct.size);
    return SameFrame({scroller->shownPercent(), scroller->offset()}, wanted);
}

bool PanelViewTest::restsAtFoundPanel(uint32_t page, int panel) const {
    return rests() && BookOf(m_view).currentPosition() == page && atFoundPanel(panel);
}

bool PanelViewTest::sharp() const {
    const ScrollImage *scroller = CurrentScroller(m_view);
    const Page *shown = BookOf(m_view).held(scroller == Scroller1(m_view) ? 0 : 1);
    return shown && scroller->image().imageRef().size() ==
                        PageBitmapSize(scroller->image().size(), shown->image.ownSize,
                                       scroller->shownPercent(), scroller->devicePixelRatioF());
}

void PanelViewTest::turnsStepThroughPanelsThenPages_data() {
    QTest::addColumn<QString>("by");
    QTest::newRow("keys and tilt") << "message";
    QTest::newRow("corner button") << "corner";
}

void PanelViewTest::turnsStepThroughPanelsThenPages() {
    QFETCH(QString, by);
    open();
    QTRY_VERIFY(showsPanel(0, 0));
    for (int panel = 1; panel < kPanelCount; ++panel) {
        turn(true, by);
        QTRY_VERIFY(showsPanel(0, panel));
    }
    // The page ahead was prepared with its panels: it comes showing its first one.
    QTRY_VERIFY(BookOf(m_view).holdsPrepared(BookOf(m_view).preparedFor(1)));
    turn(true, by);
    QTRY_VERIFY(showsPanel(1, 0));
    turn(true, by);
    QTRY_VERIFY(showsPanel(1, 1));
    turn(false, by);
    QTRY_VERIFY(showsPanel(1, 0));
    turn(false, by);  // to the page before, at its last panel
    QTRY_VERIFY(showsPanel(0, kPanelCount - 1));
}

void PanelViewTest::pinchLeavesThePanelAndTheNextTurnGoesOnFromTheNearest() {
    open();
    QTRY_VERIFY(showsPanel(0, 0));
    ScrollImage *scroller = CurrentScroller(m_view);
    scroller->mouseDown(GSEventFeed::twoFingers({160, 240}, 200));
    scroller->mouseDragged(GSEventFeed::twoFingers({160, 240}, 150));
    scroller->mouseUp(GSEventFeed::twoFingers({160, 240}, 150));
    QVERIFY(scroller->shownPercent() < 2.0f);
    QVERIFY(readerSettings.panelByPanel);  // a pinch is no two-finger tap
    // Scrolled so that the middle of the screen is over the bottom-right panel.
    const float zoom = scroller->shownPercent();
    scroller->setOffset({237.5f * zoom - 160, 357.5f * zoom - 240});
    QCOMPARE(shownPanel(), -1);
    m_view->scrollImageFileNext(nullptr, nullptr);
    QTRY_VERIFY(showsPanel(0, 3));
}

void PanelViewTest::theFirstFrameOfAStepComesWithTheTurn() {
    open();
    QTRY_VERIFY(showsPanel(0, 0));
    const CGPoint before = CurrentScroller(m_view)->offset();
    m_view->scrollImageFileNext(nullptr, nullptr);
    // Before any event is handled, the page has moved: it is painted in the next frame.
    QVERIFY(CurrentScroller(m_view)->offset().x < before.x);
    QTRY_VERIFY(showsPanel(0, 1));
}

void PanelViewTest::aTurnPastTheLastPanelComesSharpWithoutDecoding_data() {
    QTest::addColumn<int>("opened");          // the page the book opens at
    QTest::addColumn<int>("forwardsBefore");  // turns forwards before the one looked at
    QTest::addColumn<bool>("forward");
    QTest::addColumn<QPoint>("arrival");  // page, panel
    QTest::addColumn<bool>("crop");       // the pages' margins cropped
    QTest::newRow("forwards, prepared ahead")
        << 0 << kPanelCount - 1 << true << QPoint(1, 0) << false;
    QTest::newRow("backwards, prepared ahead")
        << 1 << 0 << false << QPoint(0, kPanelCount - 1) << false;
    QTest::newRow("backwards, the page held")
        << 0 << kPanelCount << false << QPoint(0, kPanelCount - 1) << false;
    QTest::newRow("forwards, margins cropped")
        << 0 << kPanelCount - 1 << true << QPoint(1, 0) << true;
}

// The page a turn past a panel comes to is ready at the zoom it comes showing: the turn decodes
// nothing on the main thread, its first frame draws a bitmap made for that zoom, and no sharper
// decode follows.
void PanelViewTest::aTurnPastTheLastPanelComesSharpWithoutDecoding() {
    QFETCH(int, opened);
    QFETCH(int, forwardsBefore);
    QFETCH(bool, forward);
    QFETCH(QPoint, arrival);
    QFETCH(bool, crop);
    readerSettings.cropMargins = crop;
    QVERIFY(OpenBook(m_view, kBookPath, opened));
    IsViewingComic = 1;
    QTRY_VERIFY(restsAtFoundPanel(uint32_t(opened), 0));
    for (int turns = 1; turns <= forwardsBefore; ++turns) {
        m_view->scrollImageFileNext(nullptr, nullptr);
        QTRY_VERIFY(restsAtFoundPanel(uint32_t(opened + turns / kPanelCount), turns % kPanelCount));
    }
    QTRY_VERIFY(!BookOf(m_view).isPreparing() && !Sharpener(m_view).isBusy());
    QVERIFY(sharp());
    const long long onMainThread = MainThreadDecodeCount();
    if (forward) {
        m_view->scrollImageFileNext(nullptr, nullptr);
    } else {
        m_view->scrollImageFilePrev(nullptr, nullptr);
    }
    // As the turn returns, before its first frame is drawn.
    QCOMPARE(BookOf(m_view).currentPosition(), uint32_t(arrival.x()));
    QVERIFY(atFoundPanel(arrival.y()));
    QVERIFY(sharp());
    QVERIFY(!Sharpener(m_view).isBusy());
    QCOMPARE(MainThreadDecodeCount(), onMainThread);
    QTRY_VERIFY(restsAtFoundPanel(uint32_t(arrival.x()), arrival.y()));
    QVERIFY(sharp());
}

void PanelViewTest::turnedScreensStepThroughPanels_data() {
    QTest::addColumn<int>("orient");
    // The panels shown by the turns after the rotation: turned, the screen's width holds the
    // two panels of a row, and a turn passes the one that shows already.
    QTest::addColumn<QList<QPoint>>("steps");  // page, panel
    QTest::newRow("upside down") << 2 << QList<QPoint>{{0, 2}, {0, 3}, {1, 0}};
    QTest::newRow("turned right") << 3 << QList<QPoint>{{0, 2}, {1, 0}};
    QTest::newRow("turned left") << 4 << QList<QPoint>{{0, 2}, {1, 0}};
}

// Rotated while a panel shows, the page shows the same panel framed for the new screen; turns
// go on through the panels and into the next page there.
void PanelViewTest::turnedScreensStepThroughPanels() {
    QFETCH(int, orient);
    QFETCH(QList<QPoint>, steps);
    open();
    QTRY_VERIFY(showsPanel(0, 0));
    m_view->scrollImageFileNext(nullptr, nullptr);
    QTRY_VERIFY(showsPanel(0, 1));
    auto rotate = [this](int to) {
        QSignalSpy refits(CurrentScroller(m_view), &ScrollImage::refitted);
        m_view->setOrientation(to);
        QTRY_COMPARE(refits.count(), 1);
    };
    rotate(orient);
    QVERIFY(showsPanel(0, 1));
    for (const QPoint &step : steps) {
        m_view->scrollImageFileNext(nullptr, nullptr);
        QTRY_VERIFY(showsPanel(uint32_t(step.x()), step.y()));
    }
    m_view->scrollImageFilePrev(nullptr, nullptr);  // the page before comes at its last panel
    QTRY_VERIFY(showsPanel(0, kPanelCount - 1));
    rotate(1);
    QVERIFY(showsPanel(0, kPanelCount - 1));
}

void PanelViewTest::switchedOffTurnsArePageTurns() {
    readerSettings.panelByPanel = false;
    open();
    m_view->scrollImageFileNext(nullptr, nullptr);
    QCOMPARE(BookOf(m_view).currentPosition(), 1u);
    QCOMPARE(CurrentScroller(m_view)->getPercent(), 1.0f);
    QVERIFY(!BookOf(m_view).held(1)->panels);  // nothing looked for
}

void PanelViewTest::twoFingerTapTurnsPanelViewOnAndOffAndKeepsIt() {
    readerSettings.panelByPanel = false;
    open();
    auto twoFingerTap = [this] {
        ScrollImage *scroller = CurrentScroller(m_view);
        scroller->mouseDown(GSEventFeed::twoFingers({160, 240}, 100));
        scroller->mouseUp(GSEventFeed::twoFingers({160, 240}, 100));
    };
    auto stored = [] {
        QFile file(HostPath(kReaderFile));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    // Two fingers moved together are no tap.
    ScrollImage *scroller = CurrentScroller(m_view);
    scroller->mouseDown(GSEventFeed::twoFingers({160, 240}, 100));
    scroller->mouseDragged(GSEventFeed::twoFingers({160, 300}, 100));
    scroller->mouseUp(GSEventFeed::twoFingers({160, 300}, 100));
    QVERIFY(!readerSettings.panelByPanel);
    twoFingerTap();
    QVERIFY(readerSettings.panelByPanel);
    QVERIFY(stored().contains("panelByPanel=on\n"));
    QTRY_VERIFY(showsPanel(0, 0));  // the page's panels found, its first glides in
    twoFingerTap();
    QVERIFY(!readerSettings.panelByPanel);
    QVERIFY(stored().contains("panelByPanel=off\n"));
    QCOMPARE(CurrentScroller(m_view)->getPercent(), 1.0f);  // the page fitted again
    m_view->scrollImageFileNext(nullptr, nullptr);
    QCOMPARE(BookOf(m_view).currentPosition(), 1u);
}

QTEST_MAIN(PanelViewTest)
#include "panel_view_test.moc"
