// Touch records made from real Qt input: the left button as one finger, a right-button drag
// and Ctrl + wheel as a pinch, and touchscreen fingers.

#include "gs_event.h"

#include <QPointingDevice>
#include <QtTest>

namespace {

// One call made by the feed. The event is kept by value, since the reference a handler receives
// need not outlast the call.
struct Moment {
    QString kind;
    GSEvent event;
};

// Stands at both ends of the path: it is the widget Qt delivers input to and the responder the
// feed calls back, so a test sends input and then reads what came out.
class Recorder : public QWidget, public GSEventResponder {
public:
    Recorder() : feed(this, this) { resize(320, 480); }
    void mouseDown(const GSEvent &event) override { moments.append({"down", event}); }
    void mouseDragged(const GSEvent &event) override { moments.append({"drag", event}); }
    void mouseUp(const GSEvent &event) override { moments.append({"up", event}); }
    QStringList kinds() const {
        QStringList list;
        for (const Moment &m : moments) list << m.kind;
        return list;
    }
    // Signed and horizontal only, so fingers that crossed over would give a negative number.
    // Record i must already exist.
    float distance(int i) const {
        const GSEvent &e = moments[i].event;
        return e.outerMost.x - e.innerMost.x;
    }
    GSEventFeed feed;
    QList<Moment> moments;
};

// One notch of an ordinary wheel is an angle of 120. sendEvent delivers before it returns, so the
// event can live on the stack and its records can be read straight after.
void Wheel(QWidget *widget, int angle, Qt::KeyboardModifiers modifiers) {
    const QPointF at(100, 100);
    QWheelEvent event(at, widget->mapToGlobal(at), QPoint(), QPoint(0, angle), Qt::NoButton,
                      modifiers, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(widget, &event);
}

}  // namespace

class GSEventTest : public QObject {
    Q_OBJECT

private slots:
    // Runs before each test and each data row, so none sees records or a part turn of the wheel
    // left by another.
    void init() {
        m_view = new Recorder;
        m_view->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_view));
    }
    void cleanup() { delete m_view; }

    void leftButtonIsOneFinger() {
        QTest::mousePress(m_view, Qt::LeftButton, {}, QPoint(10, 20));
        QTest::mouseMove(m_view, QPoint(40, 60));
        QTest::mouseRelease(m_view, Qt::LeftButton, {}, QPoint(40, 60));
        QCOMPARE(m_view->kinds(), (QStringList{"down", "drag", "up"}));
        for (const Moment &m : m_view->moments) QVERIFY(!GSEventIsChordingHandEvent(m.event));
        QCOMPARE(GSEventGetLocationInWindow(m_view->moments[0].event), CGPointMake(10, 20));
        QCOMPARE(GSEventGetLocationInWindow(m_view->moments[2].event), CGPointMake(40, 60));
    }

    // The rows fit a spread of 100 that grows by the pixels moved right plus the pixels moved up.
    // From the press at (160, 240), (185, 215) gives 100 + 25 + 25 = 150 and (140, 260) gives 100
    // - 20 - 20 = 60. (0, 480) would give -300 and stops at 0.
    void rightButtonDragIsPinchAroundPress_data() {
        QTest::addColumn<QPoint>("to");
        QTest::addColumn<float>("distance");
        QTest::newRow("up_and_right_spreads") << QPoint(185, 215) << 150.0f;
        QTest::newRow("down_and_left_closes") << QPoint(140, 260) << 60.0f;
        QTest::newRow("never_below_zero") << QPoint(0, 480) << 0.0f;
    }
    void rightButtonDragIsPinchAroundPress() {
        QFETCH(QPoint, to);
        QFETCH(float, distance);
        QTest::mousePress(m_view, Qt::RightButton, {}, QPoint(160, 240));
        QTest::mouseMove(m_view, to);
        QTest::mouseRelease(m_view, Qt::RightButton, {}, to);
        QCOMPARE(m_view->kinds(), (QStringList{"down", "drag", "up"}));
        QVERIFY(GSEventIsChordingHandEvent(m_view->moments[0].event));
        QCOMPARE(m_view->distance(0), GSEventFeed::kPinchSpread);
        QCOMPARE(m_view->distance(1), distance);
        // The drag changes the spread but not the centre, which stays at the press although the
        // pointer has moved.
        QCOMPARE(GSEventGetLocationInWindow(m_view->moments[1].event), CGPointMake(160, 240));
    }

    void ctrlWheelIsShortPinch() {
        Wheel(m_view, 120, Qt::ControlModifier);
        QCOMPARE(m_view->kinds(), (QStringList{"down", "drag", "up"}));
        QCOMPARE(m_view->distance(1), GSEventFeed::kPinchSpread + GSEventFeed::kWheelStep);
        m_view->moments.clear();
        Wheel(m_view, 60, Qt::ControlModifier);
        QVERIFY(m_view->moments.isEmpty());  // half a notch waits for the other half
        // The waiting 60 and this -180 add up to -120, one whole notch the other way, so the pinch
        // closes by one step.
        Wheel(m_view, -180, Qt::ControlModifier);
        QCOMPARE(m_view->distance(1), GSEventFeed::kPinchSpread - GSEventFeed::kWheelStep);
        m_view->moments.clear();
        Wheel(m_view, 120, Qt::NoModifier);
        QVERIFY(m_view->moments.isEmpty());
    }

    // Each statement sends one touch event, when its temporary sequence is destroyed, so a chained
    // move and press arrive together and give a single record.
    void touchscreenFingers() {
        QPointingDevice *screen = QTest::createTouchDevice();
        QTest::touchEvent(m_view, screen).press(0, QPoint(100, 200));
        QTest::touchEvent(m_view, screen).move(0, QPoint(100, 210)).press(1, QPoint(200, 210));
        QTest::touchEvent(m_view, screen).move(0, QPoint(90, 210)).move(1, QPoint(210, 210));
        QTest::touchEvent(m_view, screen).release(0, QPoint(90, 210)).stationary(1);
        QTest::touchEvent(m_view, screen).release(1, QPoint(210, 210));
        // A finger landing or lifting starts the touch afresh; the last one lifting ends it.
        QCOMPARE(m_view->kinds(), (QStringList{"down", "down", "drag", "down", "up"}));
        QVERIFY(!GSEventIsChordingHandEvent(m_view->moments[0].event));
        QVERIFY(GSEventIsChordingHandEvent(m_view->moments[2].event));
        QCOMPARE(GSEventGetInnerMostPathPosition(m_view->moments[2].event), CGPointMake(90, 210));
        QCOMPARE(GSEventGetOuterMostPathPosition(m_view->moments[2].event), CGPointMake(210, 210));
        // With two fingers the location is their midpoint: (90 + 210) / 2 = 150.
        QCOMPARE(GSEventGetLocationInWindow(m_view->moments[2].event), CGPointMake(150, 210));
        QVERIFY(!GSEventIsChordingHandEvent(m_view->moments[3].event));
    }

private:
    Recorder *m_view = nullptr;
};

QTEST_MAIN(GSEventTest)
#include "gs_event_test.moc"
