// The page scroller on screen: fitting, zooming, the start corner, turning with its re-fit,
// and the touches that real mouse and touch events make.

#include "scroll_image.h"

#include <QPointingDevice>
#include <QtTest>

#include "pref_data.h"
#include "ui_animator.h"
#include "ui_hardware.h"
#include "ui_image_view.h"

namespace {

// Drives one 320 x 480 page scroller with blank pages of chosen sizes and compares its zoom,
// frame, offset and messages with worked-out values. A test first calls showPage, which turns,
// loads and fits in that order, and then changes the zoom, turns the scroller or feeds it touches.
// Touches arrive as Qt mouse and touch events or as hand-made GS events, and what they ask of the
// viewer ends up in a recorder standing in as the delegate. The zoom floor, the page area and the
// preferences are globals shared by all scrollers, so each test starts by resetting them.
UIImage Page(int width, int height) {
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    return UIImage(image);
}

// Stands in for the viewer: it turns no page and only notes, in order, what the scroller asked
// for, so a test can also prove that nothing was asked or that nothing was asked twice.
class Recorder : public ScrollImageDelegate {
public:
    void scrollImageFileNext(ScrollImage *, QObject *) override { messages << "next"; }
    void scrollImageFilePrev(ScrollImage *, QObject *) override { messages << "prev"; }
    void scrollImageFileEnd(ScrollImage *, QObject *) override { messages << "end"; }
    QStringList messages;
};

}  // namespace

class ScrollImageTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void fitsPage_data();
    void fitsPage();
    void statusBarShortensPageArea_data();
    void statusBarShortensPageArea();
    void zeroSizedImageIsNotFitted();
    void setPercentHasNoLimit();
    void minScaleIsSharedByScrollers();
    void turnMatrices_data();
    void turnMatrices();
    void ignoredOrientationsChangeNothing_data();
    void ignoredOrientationsChangeNothing();
    void turnRefitsLater();
    void touchUpActions_data();
    void touchUpActions();
    void touchUpWithoutDelegateScrolls();
    void pinchSteps_data();
    void pinchSteps();
    void pinchEndingInCornerTurnsNoPage();
    void touchscreenPinchZooms();
    void rightButtonDragPinches();

private:
    // These helpers take arguments and stay out of the slots section, where QTest would look for
    // test functions.
    void showPage(int width, int height, int orient);
    void pinch(float from, float to);

    ScrollImage *m_scroller = nullptr;
    // Outlives every scroller that points to it, as cleanup deletes the scroller while the test
    // object lives on.
    Recorder m_recorder;
};

// Runs before each data row, not just each test. The status bar height must be set before the
// scroller is built, because the constructor works out the page area from it; building a new
// scroller also puts back the area that statusBarShortensPageArea changed.
void ScrollImageTest::init() {
    InitPrefs();
    UIHardware::_setStatusBarHeight(0.0f);
    // Each fit overwrites this global, so without the reset a test would start with the floor of
    // the page fitted last.
    kMinScale = 0.1f;
    m_scroller = new ScrollImage(CGRectMake(0, 0, 320, 480));
    m_recorder.messages.clear();
    m_scroller->setScrollDelegate(&m_recorder);
    m_scroller->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_scroller));
}

void ScrollImageTest::cleanup() {
    delete m_scroller;
    m_scroller = nullptr;
}

void ScrollImageTest::showPage(int width, int height, int orient) {
    m_scroller->setOrientationAnimate(orient, false);
    m_scroller->setImageFromImage(Page(width, height), 0);
    m_scroller->fitRect();
}

void ScrollImageTest::fitsPage_data() {
    QTest::addColumn<QSize>("image");
    QTest::addColumn<int>("orient");
    QTest::addColumn<float>("zoom");
    QTest::addColumn<QSizeF>("frame");
    QTest::addColumn<QPointF>("offset");
    QTest::newRow("page_800x1200_upright")
        << QSize(800, 1200) << 1 << 0.4f << QSizeF(320, 480) << QPointF(0, 0);
    // 0.8 makes the page 640 x 480, two screens wide. The offset of 320 is 640 - 320, the far
    // right end.
    QTest::newRow("spread_upright_shows_right_half")
        << QSize(800, 600) << 1 << 0.8f << QSizeF(640, 480) << QPointF(320, 0);
    // Half the spread's width fills the long side of the screen: 480 / 400 = 1.2. The frame has
    // its sides swapped, 600 * 1.2 = 720 by 800 * 1.2 = 960, and the start is as far as it scrolls
    // both ways: 720 - 320 = 400 and 960 - 480 = 480.
    QTest::newRow("spread_turned_starts_bottom_right")
        << QSize(800, 600) << 3 << 1.2f << QSizeF(720, 960) << QPointF(400, 480);
    // A page taller than wide gets its whole width on the long side: 480 / 800 = 0.6. Its frame is
    // again swapped, 1200 * 0.6 = 720 by 800 * 0.6 = 480.
    QTest::newRow("page_turned_other_way_starts_top_left")
        << QSize(800, 1200) << 4 << 0.6f << QSizeF(720, 480) << QPointF(0, 0);
    // A fit also enlarges: 320 / 100 = 3.2. A square is fitted by its whole width, not by half of
    // it as a spread is.
    QTest::newRow("small_square_enlarged")
        << QSize(100, 100) << 1 << 3.2f << QSizeF(320, 320) << QPointF(0, 0);
    // Same zoom and frame as the upright spread, but the start is at the left end instead of the
    // right.
    QTest::newRow("upside_down_starts_top_left")
        << QSize(800, 600) << 2 << 0.8f << QSizeF(640, 480) << QPointF(0, 0);
}

void ScrollImageTest::fitsPage() {
    QFETCH(QSize, image);
    QFETCH(int, orient);
    QFETCH(float, zoom);
    QFETCH(QSizeF, frame);
    QFETCH(QPointF, offset);
    showPage(image.width(), image.height(), orient);
    QCOMPARE(m_scroller->getPercent(), zoom);
    // The fitted zoom also becomes the shared floor.
    QCOMPARE(kMinScale, zoom);
    const CGRect extent = m_scroller->imageView()->frame();
    QCOMPARE(extent.size.width, float(frame.width()));
    QCOMPARE(extent.size.height, float(frame.height()));
    QCOMPARE(m_scroller->contentSize(), extent.size);
    QCOMPARE(m_scroller->offset().x, float(offset.x()));
    QCOMPARE(m_scroller->offset().y, float(offset.y()));
}

void ScrollImageTest::statusBarShortensPageArea_data() {
    QTest::addColumn<float>("statusBar");
    QTest::addColumn<int>("hideStatusBar");
    QTest::addColumn<float>("height");
    QTest::newRow("hidden") << 0.0f << 1 << 480.0f;
    // The page area loses 40 of the frame's 480, twice the height of the bar.
    QTest::newRow("shown_takes_20_off_the_content_height") << 20.0f << 0 << 440.0f;
}

void ScrollImageTest::statusBarShortensPageArea() {
    QFETCH(float, statusBar);
    QFETCH(int, hideStatusBar);
    QFETCH(float, height);
    UIHardware::_setStatusBarHeight(statusBar);
    prefData.hideStatusBar = uint8_t(hideStatusBar);
    // A second scroller is needed: the one from init was built with no status bar, and the area is
    // worked out during construction.
    ScrollImage scroller(CGRectMake(0, 0, 320, 480));
    QCOMPARE(screct, CGRectMake(0, 0, 320, height));
}

// An empty image has no side to divide by, so the fit must leave both the zoom and the shared
// floor as the page before set them, here 320 / 800 = 0.4.
void ScrollImageTest::zeroSizedImageIsNotFitted() {
    showPage(800, 1200, 1);
    m_scroller->setImageFromImage(UIImage(), 0);
    m_scroller->fitRect();
    QCOMPARE(m_scroller->getPercent(), 0.4f);
    QCOMPARE(kMinScale, 0.4f);
}

void ScrollImageTest::setPercentHasNoLimit() {
    showPage(100, 150, 1);
    // Well above 2, where a pinch stops resizing the page: a zoom set directly is applied as
    // given.
    m_scroller->setPercent(5.0f);
    QCOMPARE(m_scroller->getPercent(), 5.0f);
    QCOMPARE(m_scroller->imageView()->frame(), CGRectMake(0, 0, 500, 750));
}

// The floor belongs to whichever scroller was fitted last: 320 / 100 = 3.2 replaces the first
// page's 0.4, while the first scroller keeps its own zoom.
void ScrollImageTest::minScaleIsSharedByScrollers() {
    ScrollImage other(CGRectMake(0, 0, 320, 480));
    showPage(800, 1200, 1);
    other.setImageFromImage(Page(100, 100), 0);
    other.fitRect();
    QCOMPARE(kMinScale, 3.2f);
    QCOMPARE(m_scroller->getPercent(), 0.4f);
}

// Only the transform left by the last turn of a list is compared. The growth of the first turn is
// not carried over: after 3 then 4, or 3 then 1, the scale is back at 1.
void ScrollImageTest::turnMatrices_data() {
    QTest::addColumn<QList<int>>("turns");
    QTest::addColumn<float>("scale");
    QTest::newRow("upright_to_turned_grows") << QList<int>{3} << 1.4375f;
    QTest::newRow("turned_to_turned_keeps_size") << QList<int>{3, 4} << 1.0f;
    QTest::newRow("turned_to_upright_keeps_size") << QList<int>{3, 1} << 1.0f;
}

void ScrollImageTest::turnMatrices() {
    QFETCH(QList<int>, turns);
    QFETCH(float, scale);
    for (int orient : turns) m_scroller->setOrientationAnimate(orient, true);
    const CGAffineTransform t = m_scroller->transform();
    // The length of the transformed x axis, which gives the scale whatever the angle of rotation.
    QCOMPARE(std::hypot(t.a, t.b), scale);
    QCOMPARE(m_scroller->orientation(), turns.last());
    QCOMPARE(m_scroller->isUpright(), turns.last() <= 2);
}

void ScrollImageTest::ignoredOrientationsChangeNothing_data() {
    QTest::addColumn<int>("orient");
    QTest::newRow("current") << 1;
    QTest::newRow("zero") << 0;
    QTest::newRow("five") << 5;
    QTest::newRow("six") << 6;
}

void ScrollImageTest::ignoredOrientationsChangeNothing() {
    QFETCH(int, orient);
    showPage(800, 1200, 1);
    // Moves the zoom away from the fitted 0.4, so that an unwanted re-fit would show.
    m_scroller->setPercent(5.0f);
    m_scroller->setOrientationAnimate(orient, true);
    QCOMPARE(m_scroller->orientation(), 1);
    QCOMPARE(m_scroller->transform(), CGAffineTransformIdentity);
    // No turn runs, so no re-fit follows it either.
    QVERIFY(m_scroller->imageView()->findChildren<UITransformAnimation *>().isEmpty());
    QCOMPARE(m_scroller->getPercent(), 5.0f);
}

void ScrollImageTest::turnRefitsLater() {
    showPage(800, 600, 1);
    // Away from both fitted zooms, 0.8 upright and 1.2 turned, so the moment of the re-fit can be
    // seen.
    m_scroller->setPercent(5.0f);
    m_scroller->setOrientationAnimate(3, true);
    // Until the re-fit the page keeps its zoom and its old frame, shown through the turn.
    QCOMPARE(m_scroller->getPercent(), 5.0f);
    QTRY_COMPARE_WITH_TIMEOUT(m_scroller->getPercent(), 1.2f, 3000);
    QCOMPARE(m_scroller->imageView()->frame().size.width, 720.0f);
    QCOMPARE(m_scroller->imageView()->frame().size.height, 960.0f);
    // The zoom is already right while the turn still runs; the bounds are checked once its
    // animation objects are gone.
    QTRY_VERIFY(m_scroller->imageView()->findChildren<UITransformAnimation *>().isEmpty());
    // The turned page fills its frame, its sides swapped.
    QCOMPARE(m_scroller->imageView()->bounds().width, 960.0f / 1.4375f);
}

void ScrollImageTest::touchUpActions_data() {
    QTest::addColumn<int>("orient");
    QTest::addColumn<QPoint>("down");
    QTest::addColumn<QPoint>("up");
    QTest::addColumn<int>("leftButtonIsNext");
    QTest::addColumn<int>("slides");
    QTest::addColumn<QString>("message");
    QTest::newRow("tap_bottom_left_previous")
        << 1 << QPoint(30, 470) << QPoint(30, 470) << 0 << 1 << "prev";
    QTest::newRow("tap_bottom_right_next")
        << 1 << QPoint(300, 470) << QPoint(300, 470) << 0 << 1 << "next";
    QTest::newRow("swapped_bottom_left_next")
        << 1 << QPoint(30, 470) << QPoint(30, 470) << 1 << 1 << "next";
    QTest::newRow("swapped_bottom_right_previous")
        << 1 << QPoint(300, 470) << QPoint(300, 470) << 1 << 1 << "prev";
    // The home corner works with button and swipe turns on or off, as the next row shows.
    QTest::newRow("home_corner") << 1 << QPoint(30, 10) << QPoint(30, 10) << 0 << 1 << "end";
    QTest::newRow("home_with_both_slides_off")
        << 1 << QPoint(30, 10) << QPoint(30, 10) << 0 << 0 << "end";
    // The place where the finger lifts decides, not where it came down: a drag from the middle
    // that ends in the bottom right corner counts as that button.
    QTest::newRow("scroll_ending_on_button")
        << 1 << QPoint(160, 240) << QPoint(300, 470) << 0 << 1 << "next";
    // The travel has to be more than 60: 50 to 111 is 61 and turns, while 50 to 110 in the next
    // row is exactly 60 and does not.
    QTest::newRow("swipe_from_left_edge")
        << 1 << QPoint(50, 200) << QPoint(111, 200) << 0 << 1 << "next";
    QTest::newRow("swipe_too_short") << 1 << QPoint(50, 200) << QPoint(110, 200) << 0 << 1 << "";
    // Vertical travel does not cancel a swipe, even when it is the larger part: 150 across and 200
    // down.
    QTest::newRow("swipe_with_vertical_travel")
        << 1 << QPoint(50, 200) << QPoint(200, 400) << 0 << 1 << "next";
    // In a quarter turn the swipe runs along the screen's y. The same stroke of 90 downwards means
    // next in orientation 3 and previous in orientation 4.
    QTest::newRow("turned_swipe_down_next")
        << 3 << QPoint(160, 30) << QPoint(160, 120) << 0 << 1 << "next";
    QTest::newRow("other_turn_swipe_down_previous")
        << 4 << QPoint(160, 30) << QPoint(160, 120) << 0 << 1 << "prev";
}

void ScrollImageTest::touchUpActions() {
    QFETCH(int, orient);
    QFETCH(QPoint, down);
    QFETCH(QPoint, up);
    QFETCH(int, leftButtonIsNext);
    QFETCH(int, slides);
    QFETCH(QString, message);
    showPage(800, 1200, orient);
    prefData.leftButtonIsNext = uint8_t(leftButtonIsNext);
    prefData.buttonSlide = prefData.swipeSlide = uint8_t(slides);
    QTest::mousePress(m_scroller, Qt::LeftButton, {}, down);
    // A tap sends no move at all, so it reaches the scroller as a plain press and release.
    if (up != down) QTest::mouseMove(m_scroller, up);
    QTest::mouseRelease(m_scroller, Qt::LeftButton, {}, up);
    // Comparing the whole list also catches a touch that is reported twice, such as one that is
    // both a swipe and a button.
    QCOMPARE(m_recorder.messages, message.isEmpty() ? QStringList() : QStringList{message});
}

// With a delegate this drag would end on the next-page corner and ask for a turn. Without one it
// is an ordinary scroll: moving right lowers the offset from 320, and the motion that follows must
// come to rest without passing the left end.
void ScrollImageTest::touchUpWithoutDelegateScrolls() {
    showPage(800, 600, 1);  // a spread: 640 wide, starting at its right half
    m_scroller->setScrollDelegate(nullptr);
    QTest::mousePress(m_scroller, Qt::LeftButton, {}, QPoint(100, 470));
    QTest::mouseMove(m_scroller, QPoint(300, 470));
    QTest::mouseRelease(m_scroller, Qt::LeftButton, {}, QPoint(300, 470));
    QVERIFY(m_scroller->offset().x < 320.0f);
    QTRY_VERIFY(!m_scroller->isMoving());
    QVERIFY(m_scroller->offset().x >= 0.0f);
}

// Leaves both fingers down, so the caller can look at the zoom in progress and must send the
// touch-up itself. The two numbers are the distances between the fingers.
void ScrollImageTest::pinch(float from, float to) {
    m_scroller->mouseDown(GSEventFeed::twoFingers({160, 240}, from));
    m_scroller->mouseDragged(GSEventFeed::twoFingers({160, 240}, to));
}

// A step adds 0.004 for each point of change in the finger distance: from 100 to 150 gives 0.8 +
// 0.2 = 1.0. The casts are needed because 0.004 is a double and QTest rejects a value whose type
// differs from the column's.
void ScrollImageTest::pinchSteps_data() {
    QTest::addColumn<QSize>("image");
    QTest::addColumn<float>("from");
    QTest::addColumn<float>("to");
    QTest::addColumn<float>("zoom");
    QTest::addColumn<float>("shownZoom");
    // A 400 x 600 page fits at 0.8.
    QTest::newRow("spread_by_50_gains_two_tenths")
        << QSize(400, 600) << 100.0f << 150.0f << float(0.8f + 50 * 0.004) << 1.0f;
    // A change has to be more than 3 to count; the next row's 3.5 adds 0.014.
    QTest::newRow("change_of_exactly_3_takes_no_step")
        << QSize(400, 600) << 100.0f << 103.0f << 0.8f << 0.8f;
    QTest::newRow("change_just_over_3_steps")
        << QSize(400, 600) << 100.0f << 103.5f << float(0.8f + 3.5f * 0.004)
        << float(0.8f + 3.5f * 0.004);
    // 0.8 - 100 * 0.004 would be 0.4, so the zoom is held at the floor set by the fit.
    QTest::newRow("closing_stops_at_fit_zoom")
        << QSize(400, 600) << 200.0f << 100.0f << 0.8f << 0.8f;
    // 0.8 + 400 * 0.004 = 2.4 is kept as the zoom, but above 2 the page is not resized and stays
    // at the size it had before this single jump.
    QTest::newRow("above_2_keeps_last_size") << QSize(400, 600) << 100.0f << 500.0f << 2.4f << 0.8f;
    // A 100 x 100 page fits at 3.2, above the ceiling: the pinch never resizes it.
    QTest::newRow("small_page_never_resized") << QSize(100, 100) << 100.0f << 50.0f << 3.2f << 3.2f;
}

void ScrollImageTest::pinchSteps() {
    QFETCH(QSize, image);
    QFETCH(float, from);
    QFETCH(float, to);
    QFETCH(float, zoom);
    QFETCH(float, shownZoom);
    showPage(image.width(), image.height(), 1);
    pinch(from, to);
    QCOMPARE(m_scroller->getPercent(), zoom);
    // The frame follows the zoom last drawn, which above the ceiling is not the one getPercent
    // reports.
    QCOMPARE(m_scroller->imageView()->frame().size.width, shownZoom * float(image.width()));
    QCOMPARE(m_scroller->shownPercent(), shownZoom);
    QVERIFY(m_scroller->isZooming());
    // Created after the pinch, so it counts only what the touch-up emits.
    QSignalSpy rested(m_scroller, &ScrollImage::zoomRested);
    m_scroller->mouseUp(GSEventFeed::twoFingers({160, 240}, to));
    QVERIFY(!m_scroller->isZooming());
    QCOMPARE(rested.count(), 1);  // the lifted fingers leave the scroller still
}

void ScrollImageTest::pinchEndingInCornerTurnsNoPage() {
    showPage(400, 600, 1);
    pinch(100, 150);
    // One finger is left at the end, on the next-page corner. The pinch it belongs to must keep it
    // from counting as a tap.
    m_scroller->mouseUp(GSEventFeed::oneFinger({300, 470}));
    QVERIFY(m_recorder.messages.isEmpty());
    // The next touch-up is an ordinary one again.
    m_scroller->mouseDown(GSEventFeed::oneFinger({300, 470}));
    m_scroller->mouseUp(GSEventFeed::oneFinger({300, 470}));
    QCOMPARE(m_recorder.messages, QStringList{"next"});
}

void ScrollImageTest::touchscreenPinchZooms() {
    showPage(400, 600, 1);
    QPointingDevice *screen = QTest::createTouchDevice();
    // Each statement sends one touch event when its temporary is destroyed, so both fingers arrive
    // together. They start 100 apart and move to 150, the same pinch as the helper makes from 100
    // to 150.
    QTest::touchEvent(m_scroller, screen).press(0, QPoint(110, 240)).press(1, QPoint(210, 240));
    QTest::touchEvent(m_scroller, screen).move(0, QPoint(85, 240)).move(1, QPoint(235, 240));
    QCOMPARE(m_scroller->getPercent(), float(0.8f + 50 * 0.004));
    QTest::touchEvent(m_scroller, screen).release(0, QPoint(85, 240)).release(1, QPoint(235, 240));
    QVERIFY(!m_scroller->isZooming());
    QVERIFY(m_recorder.messages.isEmpty());
    // One finger tapping a page button.
    QTest::touchEvent(m_scroller, screen).press(0, QPoint(300, 470));
    QTest::touchEvent(m_scroller, screen).release(0, QPoint(300, 470));
    QCOMPARE(m_recorder.messages, QStringList{"next"});
}

void ScrollImageTest::rightButtonDragPinches() {
    showPage(400, 600, 1);
    QTest::mousePress(m_scroller, Qt::RightButton, {}, QPoint(160, 240));
    QTest::mouseMove(m_scroller, QPoint(185, 215));  // up and right: the fingers spread by 50
    QTest::mouseRelease(m_scroller, Qt::RightButton, {}, QPoint(185, 215));
    // The same zoom as a two-finger spread from 100 to 150, reached with a mouse alone.
    QCOMPARE(m_scroller->getPercent(), float(0.8f + 50 * 0.004));
    QVERIFY(m_recorder.messages.isEmpty());
}

QTEST_MAIN(ScrollImageTest)
#include "scroll_image_test.moc"
