// The scroller: scrolling to a rectangle within the content, exact offsets, dragging with
// rubber bands, gliding that comes to rest with no timer left running, and the taps it reports.

#include "ui_scroller.h"

#include <QElapsedTimer>
#include <QtTest>
#include <cmath>

namespace {

class TapRecorder : public UIScrollerTapDelegate {
public:
    void viewHandleTapWithCountEvent(UIScroller *, int count, const GSEvent &) override {
        // Adds the count given with each tap, so a double tap appears as 1, 2 and not as a total.
        counts << count;
    }
    QList<int> counts;
};

GSEvent Finger(float x, float y) {
    return GSEventFeed::oneFinger({x, y});
}

}  // namespace

// Touches are passed straight to the scroller's methods, so a drag shows in offset() at once.
// Gliding, springing back and fading need the event loop, and those tests wait with QTRY_VERIFY or
// a signal spy.
class UIScrollerTest : public QObject {
    Q_OBJECT

private slots:
    void init() {
        // Has no parent, so it is a window of its own and cleanup() has to delete it.
        m_scroller = new UIScroller(CGRectMake(0, 0, 320, 480));
        // Content of 720 by 960 in a view of 320 by 480 leaves offsets from 0 to 400 across and 0
        // to 480 down, the limits used throughout these tests.
        m_scroller->setContentSize({720, 960});
        m_scroller->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_scroller));
    }
    void cleanup() { delete m_scroller; }

    void scrollRectToVisible_data() {
        QTest::addColumn<QRectF>("rect");
        QTest::addColumn<QPointF>("start");
        QTest::addColumn<QPointF>("offset");
        // Showing the point in full would need 721 - 320 = 401 and 961 - 480 = 481; both are held
        // at the limits.
        QTest::newRow("far_corner_outside_stops_at_edges")
            << QRectF(720, 960, 1, 1) << QPointF(0, 0) << QPointF(400, 480);
        QTest::newRow("right_edge_from_outside")
            << QRectF(720, 0, 1, 1) << QPointF(0, 100) << QPointF(400, 0);
        // From (50, 50) the view covers 50 to 370 across and 50 to 530 down, so the rectangle is
        // already inside and nothing moves.
        QTest::newRow("already_visible_stays")
            << QRectF(100, 100, 10, 10) << QPointF(50, 50) << QPointF(50, 50);
        QTest::newRow("before_start_never_negative")
            << QRectF(-50, -50, 1, 1) << QPointF(200, 200) << QPointF(0, 0);
    }
    void scrollRectToVisible() {
        QFETCH(QRectF, rect);
        QFETCH(QPointF, start);
        QFETCH(QPointF, offset);
        m_scroller->setOffset(fromQt(start));
        m_scroller->scrollRectToVisible(fromQt(rect));
        QCOMPARE(toQt(m_scroller->offset()), offset);
    }

    void setOffsetOutsideContentSpringsBack_data() {
        QTest::addColumn<QPointF>("offset");
        QTest::addColumn<QPointF>("rest");
        // Fractions must survive: an offset within the limits is not rounded to whole points.
        QTest::newRow("inside_is_kept_exactly") << QPointF(37.5, 12.25) << QPointF(37.5, 12.25);
        QTest::newRow("far_edge_is_inside") << QPointF(400, 480) << QPointF(400, 480);
        // Each axis comes back to its own limit, 437.5 to 400 and 512.25 to 480. In the next row
        // only y is outside, so x stays at 20.
        QTest::newRow("past_both_far_edges") << QPointF(437.5, 512.25) << QPointF(400, 480);
        QTest::newRow("before_the_top") << QPointF(20, -30) << QPointF(20, 0);
    }
    void setOffsetOutsideContentSpringsBack() {
        QFETCH(QPointF, offset);
        QFETCH(QPointF, rest);
        // Connected before the offset is set, so that no signal can be missed.
        QSignalSpy rested(m_scroller, &UIScroller::cameToRest);
        m_scroller->setOffset(fromQt(offset));
        QCOMPARE(toQt(m_scroller->offset()), offset);  // shown there first
        // Only an offset outside the content starts a movement; one inside, or exactly on the
        // edge, is at rest at once.
        QCOMPARE(m_scroller->isMoving(), offset != rest);
        QTRY_VERIFY(!m_scroller->isMoving());
        QCOMPARE(toQt(m_scroller->offset()), rest);
        QCOMPARE(rested.count(), offset != rest ? 1 : 0);  // told once a spring-back ends
    }

    void touchTakenElsewhereHidesTheIndicators() {
        m_scroller->setShowScrollerIndicators(true);
        m_scroller->mouseDown(Finger(200, 300));
        m_scroller->mouseDragged(Finger(150, 220));
        QVERIFY(m_scroller->indicatorsShown());
        m_scroller->abandonTouch();
        QVERIFY(!m_scroller->isMoving());
        // The indicators may take a while to go, so this waits, whereas the movement must have
        // stopped immediately.
        QTRY_VERIFY(!m_scroller->indicatorsShown());
        m_scroller->mouseDragged(Finger(100, 100));  // the touch is over: nothing moves
        // Still the 200 - 150 = 50 and 300 - 220 = 80 of the first drag; had the second counted,
        // the offset would be (100, 200).
        QCOMPARE(m_scroller->offset(), CGPointMake(50, 80));
    }

    void contentSizeChangeKeepsOffsetInside() {
        m_scroller->setAdjustForContentSizeChange(true);
        m_scroller->setOffset({400, 480});
        m_scroller->setContentSize({500, 600});
        // The smaller content lowers the limits to 500 - 320 = 180 and 600 - 480 = 120, and the
        // old offset is brought back to them at once.
        QCOMPARE(m_scroller->offset(), CGPointMake(180, 120));
    }

    void decelerationFactorIsKeptBelowOne_data() {
        QTest::addColumn<float>("given");
        QTest::addColumn<float>("kept");
        QTest::newRow("ordinary") << 0.992f << 0.992f;
        QTest::newRow("largest") << 0.9995f << 0.9995f;
        QTest::newRow("one_would_glide_for_ever") << 1.0f << 0.9995f;
        QTest::newRow("above_one") << 3.0f << 0.9995f;
        // NaN fails every < and > test, so a limit written as one such comparison can let it
        // through. It has to end up at the upper limit.
        QTest::newRow("not_a_number") << std::nanf("") << 0.9995f;
        QTest::newRow("negative") << -0.5f << 0.0f;
    }
    void decelerationFactorIsKeptBelowOne() {
        QFETCH(float, given);
        QFETCH(float, kept);
        m_scroller->setScrollDecelerationFactor(given);
        QCOMPARE(m_scroller->scrollDecelerationFactor(), kept);
    }

    void dragScrollsContent() {
        m_scroller->mouseDown(Finger(200, 300));
        m_scroller->mouseDragged(Finger(150, 220));
        // The content follows the finger, so the offset grows as the finger moves left and up: 200
        // - 150 = 50 and 300 - 220 = 80.
        QCOMPARE(m_scroller->offset(), CGPointMake(50, 80));
    }

    void dragPastEdge_data() {
        QTest::addColumn<bool>("rubberBanding");
        QTest::addColumn<bool>("pulledPast");
        QTest::newRow("rubber_band_pulls_past_edge") << true << true;
        QTest::newRow("without_rubber_band_stops_at_edge") << false << false;
    }
    void dragPastEdge() {
        QFETCH(bool, rubberBanding);
        QFETCH(bool, pulledPast);
        // Gives each of the four edges, 0 to 3, a band of 50. The bands are set in both cases, so
        // the switch on the next line alone decides whether they apply.
        for (int edge = 0; edge < 4; ++edge) m_scroller->setRubberBandForEdges(50, edge);
        m_scroller->setAllowsRubberBanding(rubberBanding);
        m_scroller->mouseDown(Finger(100, 100));
        // The finger moves down 300 from offset 0; without any resistance that would give -300.
        m_scroller->mouseDragged(Finger(100, 400));
        const float y = m_scroller->offset().y;
        if (pulledPast) {
            QVERIFY(y < 0.0f && y > -50.0f);  // pulled, but never beyond the band
        } else {
            QCOMPARE(y, 0.0f);
        }
        m_scroller->mouseUp(Finger(100, 400));
        QTRY_VERIFY(!m_scroller->isMoving());
        // Whether or not the edge was pulled, the content rests exactly on it after the release.
        QCOMPARE(m_scroller->offset().y, 0.0f);
    }

    void flickGlidesThenRests() {
        // A low factor makes the glide die out soon, within the time that rested.wait() allows.
        m_scroller->setScrollDecelerationFactor(0.9f);
        m_scroller->mouseDown(Finger(200, 400));
        QElapsedTimer drag;
        drag.start();
        QTRY_VERIFY(drag.hasExpired(20));  // a flick takes a moment, not no time at all
        m_scroller->mouseDragged(Finger(200, 350));
        m_scroller->mouseUp(Finger(200, 300));
        const float released = m_scroller->offset().y;
        QVERIFY(m_scroller->isMoving());
        // Connecting after the release loses nothing: the scroller was just seen moving, and the
        // event loop has not run since.
        QSignalSpy rested(m_scroller, &UIScroller::cameToRest);
        QVERIFY(rested.wait());
        QVERIFY(!m_scroller->isMoving());
        QVERIFY(m_scroller->offset().y > released);
        // However fast the flick, the glide must not come to rest beyond the far limit of 960 -
        // 480 = 480.
        QVERIFY(m_scroller->offset().y <= 480.0f);
    }

    void tapsReachTapDelegate() {
        TapRecorder taps;
        m_scroller->setTapDelegate(&taps);
        for (int i = 0; i < 2; ++i) {
            m_scroller->mouseDown(Finger(100, 100));
            // One point of movement between press and release still counts as a tap and must not
            // scroll the content. The second tap follows at once and so is reported with count 2.
            m_scroller->mouseUp(Finger(101, 100));
        }
        QCOMPARE(taps.counts, (QList<int>{1, 2}));
        QCOMPARE(m_scroller->offset(), CGPointMake(0, 0));
    }

    void scrollingDisabledIgnoresDrags() {
        // Dragging 100 left and 200 up would give (100, 200), well within the limits, so only this
        // switch can hold the content still.
        m_scroller->setScrollingEnabled(false);
        m_scroller->mouseDown(Finger(200, 300));
        m_scroller->mouseDragged(Finger(100, 100));
        QCOMPARE(m_scroller->offset(), CGPointMake(0, 0));
    }

    void subviewsAreContent() {
        auto *child = new UIView(CGRectMake(0, 0, 720, 960));
        m_scroller->addSubview(child);
        m_scroller->setOffset({100, 200});
        // A subview moves against the offset: scrolled by (100, 200), its corner lies at (-100,
        // -200) in the view. mapTo() also requires the scroller to be an ancestor of the child.
        QCOMPARE(child->mapTo(m_scroller, QPoint(0, 0)), QPoint(-100, -200));
    }

private:
    UIScroller *m_scroller = nullptr;
};

QTEST_MAIN(UIScrollerTest)
#include "ui_scroller_test.moc"
