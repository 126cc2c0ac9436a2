// The viewer with books on disk: page turns between its two scrollers, the zoom and position
// rules, paging with skipped non-images and the stored positions, the end of the book, and
// touches on screen.

#include "image_view.h"

#include <QPointingDevice>
#include <QtTest>

#include "fit_geometry.h"
#include "host_paths.h"
#include "page_data.h"
#include "page_images.h"
#include "pref_data.h"
#include "tilt_detector.h"
#include "ui_hardware.h"
#include "ui_image_view.h"
#include "ui_transition_view.h"
#include "viewer_on_screen.h"
#include "viewing_state.h"
#include "zip_builder.h"

namespace {

// A path as the device knows it. Disk access goes through HostPath(), while the viewer and the
// stored page data are given this form unchanged.
const char kBookPath[] = "/var/mobile/Media/Comic/book.zip";

struct Member {
    const char *name;
    QSize size;  // an empty size makes a member that is text, not an image
};

}  // namespace

// Qt Test runs init() and cleanup() around each test, and around each row of a test that has a
// _data slot, so no test sees another's viewer. Settings such as prefData and the tilt counters
// are globals outside this object, so a test that depends on one sets it itself.
class ImageViewTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void startsWithFirstScrollerOnScreen();
    void decelerationFromScrollSpeed_data();
    void decelerationFromScrollSpeed();
    void bounceOffStopsRubberBanding();
    void turnStyles_data();
    void turnStyles();
    void turnInsideTurnIsIgnored();
    void forwardTurnsAlternateScrollers();
    void zoomAfterTurn_data();
    void zoomAfterTurn();
    void zoomAfterRotation_data();
    void zoomAfterRotation();
    void resizedScreenFitsThePageAgain();
    void keptPosition_data();
    void keptPosition();
    void pagingSkipsNonImages();
    void nextOnLastPageFinishesBook();
    void prevOnFirstPageStoresNothing();
    void fileThatIsNoArchive();
    void orientationReachesBothScrollers();
    void tapOnPageButtonTurnsPage();
    void homeCornerLeavesBook();
    void fingerSwipeTurnsPage();
    void tiltTurnsPage_data();
    void tiltTurnsPage();

private:
    void writeBook(const QList<Member> &members);
    // `page` counts members of the archive from 0, text members included.
    void openBook(const QList<Member> &members, int page = 0);

    // Both objects are made anew in init() and deleted in cleanup(); between tests the pointers
    // dangle.
    QTemporaryDir *m_dir = nullptr;
    ImageView *m_view = nullptr;
    // The viewer is given this object's address, so it has to outlive m_view. As a member it does,
    // because cleanup() deletes the viewer first.
    ViewerDelegate m_delegate;
};

// The delegate belongs to the test object and survives from one test to the next, so it is
// replaced here. Otherwise its `ends` count and `turnInside` switch would carry over.
void ImageViewTest::init() {
    m_dir = new QTemporaryDir;
    QVERIFY(m_dir->isValid());
    m_delegate = ViewerDelegate();
    m_view = ShowFreshViewer(*m_dir, &m_delegate);
    QVERIFY(m_view);
    prefData.fitScreen = 0;  // pages keep their own sizes
}

// The screen size is global and resizedScreenFitsThePageAgain() changes it. Putting it back here
// rather than in that test also covers a test that stops halfway. The viewer goes before the
// folder that holds its open book.
void ImageViewTest::cleanup() {
    UIHardware::setScreenSize(kPhoneScreen);
    delete m_view;
    delete m_dir;
}

// `number` grows for text members too, so the number an image is drawn with equals its index in
// the archive. A member given as {} has a default QSize, which counts as empty and so becomes
// text.
void ImageViewTest::writeBook(const QList<Member> &members) {
    ZipBuilder zip;
    int number = 0;
    for (const Member &member : members) {
        const QByteArray data = member.size.isEmpty() ? QByteArray("not a picture\n")
                                                      : MakePage(member.size, number, "png");
        zip.add(member.name, data);
        ++number;
    }
    QVERIFY(zip.write(HostPath(kBookPath)));
}

// A failed QVERIFY in a helper marks the running test as failed but returns only from the helper.
void ImageViewTest::openBook(const QList<Member> &members, int page) {
    writeBook(members);
    QVERIFY(OpenBook(m_view, kBookPath, page));
}

// The widths differ, so the width of a scroller's image tells which page it holds: 100, 110 or 120
// for pages 0, 1 and 2.
const QList<Member> kThreePages = {
    {"0.png", {100, 150}}, {"1.png", {110, 150}}, {"2.png", {120, 150}}};

// The two scrollers differ in their rubber band, 50 for the first and 10 for the second, on all
// four edges.
void ImageViewTest::startsWithFirstScrollerOnScreen() {
    QCOMPARE(CurrentScroller(m_view), Scroller1(m_view));
    QCOMPARE(TransitionOf(m_view)->currentView(), Scroller1(m_view));
    QCOMPARE(OrientationOf(m_view), 1);
    for (int edge = 0; edge < 4; ++edge) {
        QCOMPARE(Scroller1(m_view)->rubberBand(edge), 50.0f);
        QCOMPARE(Scroller2(m_view)->rubberBand(edge), 10.0f);
    }
    QVERIFY(Scroller1(m_view)->allowsRubberBanding());
    QCOMPARE(Scroller1(m_view)->scrollDecelerationFactor(), 0.992f);
}

void ImageViewTest::decelerationFromScrollSpeed_data() {
    QTest::addColumn<float>("speed");
    QTest::addColumn<float>("factor");
    QTest::newRow("default_85") << 85.0f << 0.992f;
    QTest::newRow("fastest_100") << 100.0f << 0.9995f;
    QTest::newRow("slowest_1") << 1.0f << 0.95f;
    QTest::newRow("hostile_above_range_still_comes_to_rest") << 5000.0f << 0.9995f;
    QTest::newRow("hostile_far_below_range_does_not_glide") << -100000.0f << 0.0f;
}

void ImageViewTest::decelerationFromScrollSpeed() {
    QFETCH(float, speed);
    QFETCH(float, factor);
    m_view->setScrollDecelerationFactor(1, speed);
    QCOMPARE(Scroller1(m_view)->scrollDecelerationFactor(), factor);
    QCOMPARE(Scroller2(m_view)->scrollDecelerationFactor(), factor);
}

// The first argument decides the bounce: 0 here, against 1 in the test above. The speed is the
// default one, so only the bounce differs from a fresh viewer.
void ImageViewTest::bounceOffStopsRubberBanding() {
    m_view->setScrollDecelerationFactor(0, 85.0f);
    for (ScrollImage *scroller : {Scroller1(m_view), Scroller2(m_view)}) {
        QVERIFY(!scroller->allowsRubberBanding());
        QVERIFY(!scroller->allowsFourWayRubberBanding());
    }
}

// Each offset is one full phone screen, 320 across or 480 down. Within an orientation, forward and
// backward come from opposite sides, and orientation 2 mirrors 1 just as 4 mirrors 3.
void ImageViewTest::turnStyles_data() {
    QTest::addColumn<int>("orient");
    QTest::addColumn<bool>("forward");
    QTest::addColumn<QPoint>("incomingFrom");  // where the style brings the new page in from
    const QPoint right(320, 0), left(-320, 0), below(0, 480), above(0, -480);
    QTest::newRow("upright_forward_style_2") << 1 << true << left;
    QTest::newRow("upright_backward_style_1") << 1 << false << right;
    QTest::newRow("upside_down_forward_style_1") << 2 << true << right;
    QTest::newRow("upside_down_backward_style_2") << 2 << false << left;
    QTest::newRow("turned_forward_style_7") << 3 << true << above;
    QTest::newRow("turned_backward_style_3") << 3 << false << below;
    QTest::newRow("other_turn_forward_style_3") << 4 << true << below;
    QTest::newRow("other_turn_backward_style_7") << 4 << false << above;
}

void ImageViewTest::turnStyles() {
    QFETCH(int, orient);
    QFETCH(bool, forward);
    QFETCH(QPoint, incomingFrom);
    // Opened at the middle page, so that there is a page to turn to in both directions.
    openBook(kThreePages, 1);
    m_view->setOrientation(orient);
    if (forward) {
        m_view->scrollImageFileNext(nullptr, nullptr);
    } else {
        m_view->scrollImageFilePrev(nullptr, nullptr);
    }
    QVERIFY(TransitionOf(m_view)->isAnimating());
    // Already on its way in the first frame, from the style's side; the old page moves with it.
    ScrollImage *incoming = CurrentScroller(m_view);
    // The current scroller has already been switched when the turn begins, so the other one holds
    // the page that is leaving.
    ScrollImage *leaving = incoming == Scroller1(m_view) ? Scroller2(m_view) : Scroller1(m_view);
    const QPoint at = incoming->pos();
    // The dot product is positive only on the expected side. With incomingFrom (-320, 0), a page
    // at (-300, 0) gives 96000, one at (300, 0) a negative number, and one already at rest 0,
    // which fails as well.
    QVERIFY2(QPoint::dotProduct(at, incomingFrom) > 0, "starts on the style's side");
    QVERIFY2(at.manhattanLength() < incomingFrom.manhattanLength(), "has moved");
    // The pages stay exactly one screen apart: with the incoming one at (-300, 0) and incomingFrom
    // (-320, 0), the leaving one has to be at (20, 0).
    QCOMPARE(leaving->pos(), at - incomingFrom);
    // QTRY_VERIFY runs the event loop while it waits, which lets the animation's timers fire.
    QTRY_VERIFY(!TransitionOf(m_view)->isAnimating());
    QCOMPARE(incoming->pos(), QPoint(0, 0));
    QVERIFY(!leaving->isVisible());
}

// The book has one page, so the turn runs off its end and reaches the delegate. One end reported
// and the second scroller current mean that one turn took effect; a second would have switched
// back to the first scroller. isDoing has to be 0 again, ready for the next turn.
void ImageViewTest::turnInsideTurnIsIgnored() {
    openBook({{"0.png", {100, 150}}});
    m_delegate.turnInside = true;
    m_view->scrollImageFileNext(nullptr, nullptr);
    QCOMPARE(m_delegate.ends, 1);
    QCOMPARE(CurrentScroller(m_view), Scroller2(m_view));
    QCOMPARE(int(isDoing), 0);
}

void ImageViewTest::forwardTurnsAlternateScrollers() {
    openBook(kThreePages);
    QCOMPARE(Scroller1(m_view)->image().size().width, 100.0f);
    m_view->scrollImageFileNext(nullptr, nullptr);
    QCOMPARE(CurrentScroller(m_view), Scroller2(m_view));
    QCOMPARE(Scroller2(m_view)->image().size().width, 110.0f);
    // This turn follows without waiting for the first animation: scroller and image have to be
    // right as soon as the call returns.
    m_view->scrollImageFileNext(nullptr, nullptr);
    QCOMPARE(CurrentScroller(m_view), Scroller1(m_view));
    QCOMPARE(Scroller1(m_view)->image().size().width, 120.0f);
    // The scroller that went off screen still holds its page.
    QCOMPARE(Scroller2(m_view)->image().size().width, 110.0f);
}

void ImageViewTest::zoomAfterTurn_data() {
    QTest::addColumn<int>("keepScale");
    QTest::addColumn<QSize>("nextPage");
    QTest::addColumn<float>("zoom");
    // The first page is 100 x 150; a 100 x 150 page fits at 3.2, a 120 x 150 one at 2.6666667.
    QTest::newRow("kept_between_pages_of_one_size") << 1 << QSize(100, 150) << 1.5f;
    // The fit takes the smaller ratio: 320 / 120 = 2.6667 for the width against 480 / 150 = 3.2
    // for the height. Widths of 100 and 120 are well beyond the 5 percent.
    QTest::newRow("fitted_when_size_differs_by_over_5_percent")
        << 1 << QSize(120, 150) << 320.0f / 120.0f;
    QTest::newRow("fitted_when_not_kept") << 0 << QSize(100, 150) << 3.2f;
}

void ImageViewTest::zoomAfterTurn() {
    QFETCH(int, keepScale);
    QFETCH(QSize, nextPage);
    QFETCH(float, zoom);
    prefData.keepScale = uint8_t(keepScale);
    openBook({{"0.png", {100, 150}}, {"1.png", nextPage}});
    // 1.5 equals neither fitted zoom of the table, so a kept zoom cannot be mistaken for a fitted
    // one.
    CurrentScroller(m_view)->setPercent(1.5f);
    m_view->scrollImageFileNext(nullptr, nullptr);
    QCOMPARE(CurrentScroller(m_view)->getPercent(), zoom);
}

// The turned screen is 480 wide and 320 high, and pages are fitted to its width, leaving the rest
// of the height to scroll. That gives the re-fit figures below: 480 / 320 = 1.5 and 320 / 480 =
// 0.6666667.
void ImageViewTest::zoomAfterRotation_data() {
    QTest::addColumn<int>("fitScreen");
    QTest::addColumn<int>("openedIn");
    QTest::addColumn<int>("turnedTo");
    QTest::addColumn<float>("zoom");
    // Pages of 800 x 1200. Fitted to the screen they are decoded 320 x 480 upright and
    // 480 x 720 turned, and either fits its own screen at 1.0; the re-fit after the rotation
    // gives the page on screen 1.5 (upright page, turned screen) or 0.6666667 (the reverse).
    QTest::newRow("upright_to_turned_fits_the_page_decoded_for_the_turned_screen")
        << 1 << 1 << 3 << 1.0f;
    QTest::newRow("turned_to_upright_fits_the_page_decoded_for_the_upright_screen")
        << 1 << 3 << 1 << 1.0f;
    QTest::newRow("without_a_rotation_the_zoom_is_kept") << 1 << 1 << 1 << 1.5f;
    // At their own size pages do not depend on the screen: the zoom re-fitted for the turned
    // screen (480 / 800) is carried.
    QTest::newRow("own_size_pages_keep_the_zoom_refitted_for_the_turn") << 0 << 1 << 3 << 0.6f;
}

// prefData.keepScale is left as found, and the rows that carry a zoom over need it on.
void ImageViewTest::zoomAfterRotation() {
    QFETCH(int, fitScreen);
    QFETCH(int, openedIn);
    QFETCH(int, turnedTo);
    QFETCH(float, zoom);
    prefData.fitScreen = uint8_t(fitScreen);
    // Set before the book is opened, so that the first page is decoded for this orientation and
    // the later call is a real rotation.
    m_view->setOrientation(openedIn);
    openBook({{"0.png", {800, 1200}}, {"1.png", {800, 1200}}});
    m_view->setOrientation(turnedTo);
    if (turnedTo != openedIn) {
        CurrentScroller(m_view)->add();  // the re-fit that follows a rotation
    } else {
        CurrentScroller(m_view)->setPercent(1.5f);  // a pinch
    }
    m_view->scrollImageFileNext(nullptr, nullptr);
    QCOMPARE(CurrentScroller(m_view)->getPercent(), zoom);
}

// Pages of 600 x 1200 fitted to the screen are decoded 240 x 480 on the phone's screen and
// stretched to 320 x 640 on a taller one. A resize fits the page on screen again, as a rotation
// does; the next page, decoded for the new screen, starts fitted even with "Keep scale" on.
void ImageViewTest::resizedScreenFitsThePageAgain() {
    prefData.fitScreen = 1;
    prefData.keepScale = 1;
    openBook({{"0.png", {600, 1200}}, {"1.png", {600, 1200}}});
    QCOMPARE(CurrentScroller(m_view)->image().size(), CGSizeMake(240, 480));
    // The screen and the viewer's frame both change before anything is checked; screct, which the
    // expected zooms are worked out from, has to follow them.
    UIHardware::setScreenSize(CGSizeMake(320, 640));
    m_view->setFrame(CGRectMake(0, 0, 320, 640));
    QCOMPARE(screct.size.width, 320.0f);
    // The page on screen is still the 240 x 480 bitmap, so it has to be enlarged: 320 / 240 and
    // 640 / 480 both give 1.3333. The next page is decoded at 320 x 640 and needs no enlarging.
    QCOMPARE(CurrentScroller(m_view)->getPercent(), FitZoom({240, 480}, screct.size, true));
    m_view->scrollImageFileNext(nullptr, nullptr);
    // The resize's events may still wait: the turn is then drawn once they are handled.
    QTRY_COMPARE(CurrentScroller(m_view)->image().size(), CGSizeMake(320, 640));
    QCOMPARE(CurrentScroller(m_view)->getPercent(), FitZoom({320, 640}, screct.size, true));
}

void ImageViewTest::keptPosition_data() {
    QTest::addColumn<QSize>("nextPage");
    QTest::addColumn<QPointF>("rest");
    // The first page, 1000 x 1300, is shown at zoom 1. The next page of its size keeps the zoom
    // and so the position, exactly; a small one is fitted, and the position springs back.
    QTest::newRow("inside_the_next_page_kept_exactly") << QSize(1000, 1300) << QPointF(37.5, 12.25);
    QTest::newRow("outside_the_next_page_springs_back") << QSize(100, 150) << QPointF(0, 0);
}

void ImageViewTest::keptPosition() {
    QFETCH(QSize, nextPage);
    QFETCH(QPointF, rest);
    prefData.moveToTopRight = 0;
    openBook({{"0.png", {1000, 1300}}, {"1.png", nextPage}});
    CurrentScroller(m_view)->setPercent(1.0f);
    // Both numbers have exact binary fractions, so the position can be compared without rounding
    // getting in the way.
    CurrentScroller(m_view)->setOffset({37.5f, 12.25f});
    m_view->scrollImageFileNext(nullptr, nullptr);
    // Holds in both rows: the position is first carried over even where the new page does not
    // reach. The small page, fitted at 3.2, fills 320 x 480 exactly, so its only resting place is
    // (0, 0), and the spring takes it there afterwards.
    QCOMPARE(CurrentScroller(m_view)->offset(), CGPointMake(37.5f, 12.25f));
    QTRY_VERIFY(!CurrentScroller(m_view)->isMoving());
    QCOMPARE(toQt(CurrentScroller(m_view)->offset()), rest);
}

void ImageViewTest::pagingSkipsNonImages() {
    openBook({{"0.png", {100, 150}},
              {"1.png", {100, 150}},
              {"2.png", {100, 150}},
              {"3.txt", {}},
              {"4.txt", {}},
              {"5.png", {130, 150}}},
             2);
    // Positions count every member, so passing over the two text members leads from 2 to 5, not to
    // 3. The same number is stored, and the way back skips them again.
    m_view->nextFile();
    QCOMPARE(BookOf(m_view).currentPosition(), 5u);
    QCOMPARE(GetPageData(kBookPath).page, 5);
    QCOMPARE(CurrentScroller(m_view)->image().size().width, 130.0f);
    m_view->prevFile();
    QCOMPARE(BookOf(m_view).currentPosition(), 2u);
    QCOMPARE(GetPageData(kBookPath).page, 2);
    QCOMPARE(m_delegate.ends, 0);
}

void ImageViewTest::nextOnLastPageFinishesBook() {
    openBook({{"0.png", {100, 150}}, {"1.txt", {}}});
    // Starting from a stored 0 shows that the finished mark comes from the turn below. The text
    // member after the only image does not count as a page to go on to.
    SetPageData(kBookPath, 0);
    m_view->nextFile();
    QCOMPARE(m_delegate.ends, 1);
    QCOMPARE(GetPageData(kBookPath).page, kPageFinished);
}

void ImageViewTest::prevOnFirstPageStoresNothing() {
    openBook(kThreePages);
    // 7 lies outside this three-page book, so no turn in it could store that value. It is set
    // after opening, so that opening cannot replace it.
    SetPageData(kBookPath, 7);
    m_view->prevFile();
    QCOMPARE(m_delegate.ends, 1);
    QCOMPARE(GetPageData(kBookPath).page, 7);
}

void ImageViewTest::fileThatIsNoArchive() {
    // The file is written directly and QFile::open() makes no folders, so the folder has to exist
    // first; ZipBuilder::write() would have made it.
    QDir().mkpath(m_dir->filePath("comics"));
    QFile file(HostPath("/var/mobile/Media/Comic/notes.zip"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("plain text, not an archive");
    // Closed first so that the viewer finds the bytes on disk and not still in the buffer.
    file.close();
    m_view->setFile("/var/mobile/Media/Comic/notes.zip");
    QCOMPARE(BookOf(m_view).pageCount(), 0);
    // A failed load returns -1 and does not end the book by itself. Only the turn that finds no
    // page does, and it stores the book as finished.
    QCOMPARE(m_view->reloadFile(), -1);
    QCOMPARE(m_delegate.ends, 0);
    m_view->nextFile();
    QCOMPARE(m_delegate.ends, 1);
    QCOMPARE(GetPageData("/var/mobile/Media/Comic/notes.zip").page, kPageFinished);
}

void ImageViewTest::orientationReachesBothScrollers() {
    // 6 is not an accepted orientation and leaves the current one, 1, in place.
    m_view->setOrientation(6);
    QCOMPARE(OrientationOf(m_view), 1);
    m_view->setOrientation(3);
    QCOMPARE(OrientationOf(m_view), 3);
    QCOMPARE(Scroller1(m_view)->orientation(), 3);
    QCOMPARE(Scroller2(m_view)->orientation(), 3);
}

void ImageViewTest::tapOnPageButtonTurnsPage() {
    openBook(kThreePages);
    // On the 320 x 480 screen the tap at the bottom right goes forward, and the one at the bottom
    // left further down goes back.
    QTest::mouseClick(CurrentScroller(m_view), Qt::LeftButton, {}, QPoint(300, 470));
    QCOMPARE(CurrentScroller(m_view), Scroller2(m_view));
    QCOMPARE(BookOf(m_view).currentPosition(), 1u);
    // The second tap is sent once the new page is at rest.
    QTRY_VERIFY(!TransitionOf(m_view)->isAnimating());
    QTest::mouseClick(CurrentScroller(m_view), Qt::LeftButton, {}, QPoint(30, 470));
    QCOMPARE(CurrentScroller(m_view), Scroller1(m_view));
    QCOMPARE(BookOf(m_view).currentPosition(), 0u);
    QCOMPARE(Scroller1(m_view)->image().size().width, 100.0f);
}

void ImageViewTest::homeCornerLeavesBook() {
    openBook(kThreePages);
    // A tap in the top left corner reports the end to the delegate, yet the position stays at 0:
    // the book is left, not paged.
    QTest::mouseClick(CurrentScroller(m_view), Qt::LeftButton, {}, QPoint(20, 20));
    QCOMPARE(m_delegate.ends, 1);
    QCOMPARE(BookOf(m_view).currentPosition(), 0u);
}

void ImageViewTest::fingerSwipeTurnsPage() {
    openBook(kThreePages);
    QPointingDevice *screen = QTest::createTouchDevice();
    // Kept in a variable because the turn changes the current scroller, and the whole touch has to
    // go to the widget it began on.
    QWidget *shown = CurrentScroller(m_view);
    // Each statement delivers its own touch event, as the temporary sequence is sent when it is
    // destroyed. The finger moves 180 to the right and only 20 down, which upright is a turn
    // forward, with the new page coming from the left.
    QTest::touchEvent(shown, screen).press(0, QPoint(20, 200));
    QTest::touchEvent(shown, screen).move(0, QPoint(120, 210));
    QTest::touchEvent(shown, screen).move(0, QPoint(200, 220));
    QTest::touchEvent(shown, screen).release(0, QPoint(200, 220));
    QCOMPARE(BookOf(m_view).currentPosition(), 1u);
    QCOMPARE(CurrentScroller(m_view), Scroller2(m_view));
    QCOMPARE(Scroller2(m_view)->image().size().width, 110.0f);
}

void ImageViewTest::tiltTurnsPage_data() {
    QTest::addColumn<int>("gravitySlide");
    QTest::addColumn<int>("viewing");
    QTest::addColumn<uint>("position");
    QTest::newRow("on_while_reading_turns") << 1 << 1 << 1u;
    QTest::newRow("setting_off") << 0 << 1 << 0u;
    QTest::newRow("no_book_shown") << 1 << 0 << 0u;
}

void ImageViewTest::tiltTurnsPage() {
    QFETCH(int, gravitySlide);
    QFETCH(int, viewing);
    QFETCH(uint, position);
    openBook(kThreePages);
    prefData.gravitySlide = uint8_t(gravitySlide);
    IsViewingComic = viewing;
    // The detector keeps its average, counter and flags in globals, so each row has to start them
    // from zero or it would inherit the tilt of the row before.
    averagex = 0.0f;
    cnt = 0;
    flag1 = flag2 = 0;
    // Held level through the warm-up, then tilted and held: the average catches up and the
    // page turns once.
    for (int i = 0; i < 20; ++i) m_view->gravityGyGz(0.0f, 0.0f, -1.0f);
    // The tilt is held for 60 samples, yet just one turn may follow. With three pages in the book,
    // a second one would show as position 2.
    for (int i = 0; i < 60; ++i) m_view->gravityGyGz(0.2f, 0.0f, -1.0f);
    QCOMPARE(BookOf(m_view).currentPosition(), position);
    // Also a global, and cleanup() does not reset it.
    IsViewingComic = 0;
}

// Supplies main() with the application object that widgets need. The .moc file has to be included
// below because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(ImageViewTest)
#include "image_view_test.moc"
