// The image view's frame under a transform, the transform animation that turns it, and the
// one-shot timer that follows a turn.

#include "ui_image_view.h"

#include <QtTest>
#include <numbers>

#include "ns_timer.h"
#include "ui_animator.h"

namespace {

const float kHalfPi = float(std::numbers::pi / 2);

// The scale is the same on both axes, so scaling before or after the turn gives the same matrix.
CGAffineTransform QuarterTurn(float scale) {
    return CGAffineTransformRotate(CGAffineTransformMakeScale(scale, scale), kHalfPi);
}

}  // namespace

class UIImageViewTest : public QObject {
    Q_OBJECT

private slots:
    void frameIsExtentAfterTransform() {
        UIImageView view(CGRectMake(0, 0, 320, 480));
        view.setTransform(QuarterTurn(1.5f));
        // The frame is the extent after the transform: turned and scaled, 320 by 480 covers 480 *
        // 1.5 = 720 by 320 * 1.5 = 480. This frame therefore leaves the bounds as they were.
        view.setFrame(CGRectMake(0, 0, 720, 480));
        QCOMPARE(view.bounds().width, 320.0f);
        QCOMPARE(view.bounds().height, 480.0f);
        QCOMPARE(view.geometry(), QRect(0, 0, 720, 480));
    }

    void transformKeepsCentre() {
        UIImageView view(CGRectMake(0, 0, 320, 480));
        view.setTransform(QuarterTurn(1.0f));
        // The centre stays at (160, 240) while the extent becomes 480 by 320, so the left edge is
        // 160 - 240 = -80 and the top is 240 - 160 = 80.
        QCOMPARE(view.geometry(), QRect(-80, 80, 480, 320));
    }

    void turnedImageFillsFrame() {
        QImage image(2, 1, QImage::Format_ARGB32_Premultiplied);
        image.setPixel(0, 0, qRgb(255, 0, 0));  // left half red
        image.setPixel(1, 0, qRgb(0, 0, 255));  // right half blue
        UIImageView view(CGRectMake(0, 0, 100, 200));
        view.setImage(UIImage(image));
        view.setTransform(QuarterTurn(1.0f));
        // Set after the transform, so that the turned image and not the unturned one has to fill
        // 100 by 200.
        view.setFrame(CGRectMake(0, 0, 100, 200));
        const QImage shown = view.grab().toImage();
        // A quarter turn takes the image's left to the top and its right to the bottom.
        QCOMPARE(QColor(shown.pixel(50, 20)), QColor(Qt::red));
        // Both samples lie 20 points from an end, well away from the middle, where scaling may
        // blend the two colours.
        QCOMPARE(QColor(shown.pixel(50, 180)), QColor(Qt::blue));
    }

    void interpolationTurnsTheShortWay() {
        const CGAffineTransform from = CGAffineTransformIdentity;
        const CGAffineTransform to = QuarterTurn(2.0f);
        QCOMPARE(InterpolateTransform(from, to, 0.0), from);
        QCOMPARE(InterpolateTransform(from, to, 1.0), to);
        const CGAffineTransform half = InterpolateTransform(from, to, 0.5);
        // hypot(a, b) is the scale and atan2(b, a) the angle, so halfway means 1.5 and 45 degrees.
        // Averaging the matrix entries would give a = 0.5 and b = 1, a scale of about 1.12.
        QCOMPARE(std::hypot(half.a, half.b), 1.5f);
        QCOMPARE(std::atan2(half.b, half.a), kHalfPi / 2);
    }

    void animationShowsWayAndEndsAtTransform() {
        UIImageView view(CGRectMake(0, 0, 320, 480));
        auto *animation = new UITransformAnimation(&view);
        animation->setStartTransform(CGAffineTransformIdentity);
        animation->setEndTransform(QuarterTurn(1.0f));
        UIAnimator().addAnimationWithDurationStart(animation, 0.05, true);
        // The view reports the end transform as soon as the animation is started, before the event
        // loop has run a single step.
        QCOMPARE(view.transform(), QuarterTurn(1.0f));
        // The animation is a child of the view and goes away when it is done, so an empty child
        // list marks the end. The test must not delete it.
        QTRY_VERIFY(view.findChildren<UITransformAnimation *>().isEmpty());
        QCOMPARE(view.geometry(), QRect(-80, 80, 480, 320));
    }

    void newAnimationStopsOlderOne() {
        UIImageView view(CGRectMake(0, 0, 320, 480));
        auto *slow = new UITransformAnimation(&view);
        slow->setEndTransform(QuarterTurn(1.0f));
        UIAnimator().addAnimationWithDurationStart(slow, 10.0, true);
        auto *quick = new UITransformAnimation(&view);
        // No end transform is given to this one; the last check expects the view to finish at the
        // identity.
        quick->setStartTransform(QuarterTurn(1.0f));
        UIAnimator().addAnimationWithDurationStart(quick, 0.01, true);
        // The slow animation would run for 10 seconds, longer than QTRY_VERIFY waits by default (5
        // seconds), so it must have been removed when the quick one started.
        QTRY_VERIFY(view.findChildren<UITransformAnimation *>().isEmpty());
        QCOMPARE(view.transform(), CGAffineTransformIdentity);
    }

    void timerFiresOnce() {
        QObject target;
        int fired = 0;
        NSTimer::scheduledTimerWithTimeInterval(0.01, &target, [&fired] { ++fired; });
        QTRY_COMPARE(fired, 1);
        QElapsedTimer later;
        later.start();
        // Keeps the event loop running for 50 ms, five times the interval, so a repeating timer
        // would be counted again.
        QTRY_VERIFY(later.hasExpired(50));
        QCOMPARE(fired, 1);
    }

    void timerOfGoneTargetNeverFires() {
        int fired = 0;
        {
            // The target is destroyed at the closing brace, before the event loop can deliver the
            // timer. The counter lives outside the block, so a late call would still be seen.
            QObject target;
            NSTimer::scheduledTimerWithTimeInterval(0.01, &target, [&fired] { ++fired; });
        }
        QElapsedTimer later;
        later.start();
        QTRY_VERIFY(later.hasExpired(50));
        QCOMPARE(fired, 0);
    }
};

QTEST_MAIN(UIImageViewTest)
#include "ui_image_view_test.moc"
