// The transition view: a push moves both views from its first frame on, each frame by the eased
// course of its moment and no more than 60 a second, every touch in its area reaches the new
// view while the old one slides out, and a cross-fade after slides still fades.

#include "ui_transition_view.h"

#include <QEasingCurve>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QPointingDevice>
#include <QTouchEvent>
#include <QtTest>
#include <algorithm>
#include <cmath>

namespace {

// A view of one colour that notes, in window points, where presses and releases reach it.
class Plain : public UIView {
public:
    // The view starts hidden, so whatever shows it later is the transition and not the test.
    Plain(QColor colour, QWidget *parent) : UIView(CGRectMake(0, 0, 320, 480), parent) {
        setAutoFillBackground(true);
        QPalette palette;
        palette.setColor(QPalette::Window, colour);
        setPalette(palette);
        // Without this attribute Qt would not deliver touch events to the view but offer them as
        // mouse events instead.
        setAttribute(Qt::WA_AcceptTouchEvents);
        hide();
    }
    QList<QPoint> presses, releases;

protected:
    // Mouse and touch input end in the same two lists, so the tests read either alike. Returning
    // true marks the event as handled, which keeps it from travelling on to the parent and being
    // counted in a second place.
    bool event(QEvent *event) override {
        switch (event->type()) {
            case QEvent::MouseButtonPress:
                presses << inWindow(static_cast<QMouseEvent *>(event)->globalPosition());
                return true;
            case QEvent::MouseButtonRelease:
                releases << inWindow(static_cast<QMouseEvent *>(event)->globalPosition());
                return true;
            case QEvent::TouchBegin:
                presses << inWindow(
                    static_cast<QTouchEvent *>(event)->points().first().globalPosition());
                return true;
            case QEvent::TouchEnd:
                releases << inWindow(
                    static_cast<QTouchEvent *>(event)->points().first().globalPosition());
                return true;
            default:
                return UIView::event(event);
        }
    }

private:
    // Goes through global coordinates because the view itself is moving: a local position would
    // change with the slide, while the window point stays what the test sent.
    QPoint inWindow(QPointF global) const { return window()->mapFromGlobal(global).toPoint(); }
};

// Notes each place the new view is moved to, when, and where the old view then is.
class FrameRecorder : public QObject {
public:
    struct Frame {
        double ms;  // since the first frame
        QPoint incoming, leaving;
    };
    FrameRecorder(QWidget *incoming, QWidget *leaving) : m_leaving(leaving) {
        incoming->installEventFilter(this);
    }
    QList<Frame> frames;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        const QPoint at = static_cast<QWidget *>(watched)->pos();
        // Before the first frame the view is shown in its place, which is no frame.
        if (event->type() == QEvent::Move && (m_clock.isValid() || !at.isNull())) {
            if (!m_clock.isValid()) m_clock.start();
            frames.append({m_clock.nsecsElapsed() / 1e6, at, m_leaving->pos()});
        }
        return false;
    }

private:
    QWidget *m_leaving;
    QElapsedTimer m_clock;
};

}  // namespace

class UITransitionViewTest : public QObject {
    Q_OBJECT

private slots:
    void init() {
        m_transition = new UITransitionView(CGRectMake(0, 0, 320, 480));
        m_red = new Plain(Qt::red, m_transition);
        m_blue = new Plain(Qt::blue, m_transition);
        // Puts the red view in place as the one that the later transitions replace.
        m_transition->transitionToView(0, m_red);
        m_transition->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_transition));
    }
    // Both coloured views are children of the transition view and are deleted with it.
    void cleanup() { delete m_transition; }

    void pushMovesBothViewsInItsFirstFrame_data() {
        QTest::addColumn<int>("style");
        QTest::addColumn<QPoint>("from");  // where the new view comes in from
        QTest::newRow("towards_the_left_1") << 1 << QPoint(320, 0);
        QTest::newRow("towards_the_right_2") << 2 << QPoint(-320, 0);
        QTest::newRow("upwards_3") << 3 << QPoint(0, 480);
        QTest::newRow("downwards_7") << 7 << QPoint(0, -480);
    }
    void pushMovesBothViewsInItsFirstFrame() {
        QFETCH(int, style);
        QFETCH(QPoint, from);
        m_transition->transitionToView(style, m_blue);
        QVERIFY(m_transition->isAnimating());
        // Read with no event loop turn since the call, so transitionToView itself must have placed
        // the first frame.
        const QPoint at = m_blue->pos();
        // A positive dot product means that the view lies on the same side as `from`: at (300, 0)
        // against (320, 0) gives 96000, while the opposite side would give a negative number.
        QVERIFY2(QPoint::dotProduct(at, from) > 0, "comes in from the style's side");
        QVERIFY2(at.manhattanLength() < from.manhattanLength(), "has moved already");
        // The views move as one sheet, a full screen apart. With blue at x = 300 coming from 320,
        // red stands at -20.
        QCOMPARE(m_red->pos(), at - from);
        // The first frame shows both views, each where it is.
        const QImage frame = m_transition->grab().toImage();
        // Takes the centre of the part still on screen, since the centre of a sliding view may lie
        // outside the picture.
        QCOMPARE(frame.pixelColor(QRect(0, 0, 320, 480).intersected(m_blue->geometry()).center()),
                 QColor(Qt::blue));
        QCOMPARE(frame.pixelColor(QRect(0, 0, 320, 480).intersected(m_red->geometry()).center()),
                 QColor(Qt::red));
        QTRY_VERIFY(!m_transition->isAnimating());
        QCOMPARE(m_blue->pos(), QPoint(0, 0));
        QVERIFY(!m_red->isVisible());
    }

    void pushFramesFollowTheEasedCourse_data() { pushMovesBothViewsInItsFirstFrame_data(); }
    void pushFramesFollowTheEasedCourse() {
        QFETCH(int, style);
        QFETCH(QPoint, from);
        FrameRecorder recorder(m_blue, m_red);
        m_transition->transitionToView(style, m_blue);
        QTRY_VERIFY(!m_transition->isAnimating());
        const QList<FrameRecorder::Frame> &frames = recorder.frames;
        QVERIFY(frames.size() >= 2);
        // How far the new view still has to go, in pixels, ms after the first frame (which is
        // kFirstFrameMs into the course).
        const double course = std::hypot(from.x(), from.y());
        const auto remainingAt = [course](double ms) {
            const double at = (UITransitionView::kFirstFrameMs + std::max(ms, 0.0)) /
                              UITransitionView::kDurationMs;
            return course *
                   (1.0 - QEasingCurve(QEasingCurve::OutCubic).valueForProgress(std::min(at, 1.0)));
        };
        for (const FrameRecorder::Frame &frame : frames.first(frames.size() - 1)) {
            // The frame's moment is read to the millisecond, and the machine may be busy: its
            // place lies between those of 3 ms either side, give or take the pixel the place is
            // rounded to.
            const double remaining = QPointF::dotProduct(frame.incoming, from) / course;
            QVERIFY2(remaining >= remainingAt(frame.ms + 3) - 1 &&
                         remaining <= remainingAt(frame.ms - 3) + 1,
                     qPrintable(QString("at %1 ms the new view is %2 pixels from its place")
                                    .arg(frame.ms)
                                    .arg(remaining)));
            QCOMPARE(frame.leaving, frame.incoming - from);
        }
        QCOMPARE(frames.last().incoming, QPoint(0, 0));
        // No more frames than a 60 Hz screen shows in the slide, the first and the last
        // included.
        QVERIFY(frames.size() <=
                2 + (UITransitionView::kDurationMs - UITransitionView::kFirstFrameMs) * 60 / 1000);
    }

    void pressBesideTheSlidingViewReachesIt() {
        m_transition->transitionToView(1, m_blue);  // blue comes in from the right
        // Makes sure that the click at x = 20 falls to the left of the blue view, over the old
        // one; otherwise the test would prove nothing.
        QVERIFY(m_blue->pos().x() > 20);
        // Sent to the transition view itself, which has to hand it on to the new view with the
        // window point unchanged.
        QTest::mouseClick(m_transition, Qt::LeftButton, {}, QPoint(20, 100));
        QCOMPARE(m_blue->presses, QList<QPoint>{QPoint(20, 100)});
        QCOMPARE(m_blue->releases, QList<QPoint>{QPoint(20, 100)});
        QVERIFY(m_red->presses.isEmpty());
    }

    void touchBesideTheSlidingViewReachesIt() {
        QPointingDevice *screen = QTest::createTouchDevice();
        m_transition->transitionToView(2, m_blue);  // blue comes in from the left
        // With its left edge below -20, the 320-point view ends left of x = 300, so the touch
        // lands beside it.
        QVERIFY(m_blue->pos().x() < -20);
        // The touch sequence is sent when the temporary object is destroyed at the end of the
        // statement, so the press arrives before the release is built.
        QTest::touchEvent(m_transition, screen).press(0, QPoint(300, 400));
        QTest::touchEvent(m_transition, screen).release(0, QPoint(300, 400));
        QCOMPARE(m_blue->presses, QList<QPoint>{QPoint(300, 400)});
        QCOMPARE(m_blue->releases, QList<QPoint>{QPoint(300, 400)});
        QVERIFY(m_red->presses.isEmpty());
    }

    void crossFadeAfterASlideFades() {
        m_transition->transitionToView(1, m_blue);
        QTRY_VERIFY(!m_transition->isAnimating());
        // The blue view is the old one now, having been moved by the slide before; it must still
        // cover the whole area as it fades.
        m_transition->transitionToView(5, m_red);
        QVERIFY(m_transition->isAnimating());
        // The old view still shows through, all over.
        const QImage frame = m_transition->grab().toImage();
        for (const QPoint at : {QPoint(10, 10), QPoint(160, 240), QPoint(310, 470)}) {
            // Pure red has no blue in it and pure blue no red, so finding both in one pixel shows
            // that the two views are mixed there. The three points reach from corner to corner.
            QVERIFY2(frame.pixelColor(at).blue() > 100, "the blue view fades out");
            QVERIFY2(frame.pixelColor(at).red() > 0, "over the red one");
        }
        QTRY_VERIFY(!m_transition->isAnimating());
        QCOMPARE(m_transition->grab().toImage().pixelColor(160, 240), QColor(Qt::red));
    }

private:
    UITransitionView *m_transition = nullptr;
    Plain *m_red = nullptr;
    Plain *m_blue = nullptr;
};

QTEST_MAIN(UITransitionViewTest)
#include "ui_transition_view_test.moc"
