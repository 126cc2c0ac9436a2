// The window: the phone's screen size, the status bar above the content while the device shows
// one, and a clock that waits for the next minute only while the bar is on screen.
#include "ui_window.h"

#include <QtGui/private/qhighdpiscaling_p.h>

#include <QScreen>
#include <QSignalSpy>
#include <QTest>

#include "ui_hardware.h"

// Checks the window against the process-wide UIHardware state. A test that needs a window calls
// build() with a bar height, then works on `window` and `content`; the two tests with clock times
// call static functions and build nothing. Screen size and bar height outlive a window, so
// cleanup() puts both back for the next test.
class UIWindowTest : public QObject {
    Q_OBJECT

    std::unique_ptr<UIWindow> window;
    // A descendant of the window once build() has run (mapTo() relies on that), so Qt deletes it
    // with the window; use it only between build() and cleanup().
    UIView *content = nullptr;

    void build(float statusBarHeight) {
        // Must come before the rectangle is read, which depends on it: a bar of 20 leaves 460 of
        // the 480 points.
        UIHardware::_setStatusBarHeight(statusBarHeight);
        CGRect rect = UIHardware::fullScreenApplicationContentRect();
        // The rectangle starts below the bar in screen terms, but the content view is placed
        // within an area that already does, so its own origin is zero.
        rect.origin = CGPointZero;
        window = std::make_unique<UIWindow>();
        content = new UIView(rect);
        content->setAutoFillBackground(true);
        content->setPalette(QPalette(Qt::white));
        window->setContentView(content);
        window->orderFront(nullptr);
        window->makeKey(nullptr);
        window->_setHidden(false);
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    }

private slots:
    void cleanup() {
        // The window goes first, so that no living window has to follow the sizes being put back.
        window.reset();
        UIHardware::setScreenSize(kPhoneScreen);
        UIHardware::_setStatusBarHeight(UIHardware::kStatusBarHeight);
    }

    void msecsToNextMinute_data() {
        QTest::addColumn<QTime>("now");
        QTest::addColumn<int>("expected");
        // A full minute, not 0: a timer set with the result waits for the next change. The result
        // runs from 1 to 60000; at 12:00:30.500 it is 60000 - 30500 = 29500.
        QTest::newRow("on the minute") << QTime(12, 0, 0, 0) << 60000;
        QTest::newRow("half way") << QTime(12, 0, 30, 500) << 29500;
        QTest::newRow("last millisecond") << QTime(23, 59, 59, 999) << 1;
    }
    void msecsToNextMinute() {
        QFETCH(QTime, now);
        QFETCH(int, expected);
        QCOMPARE(UIWindow::msecsToNextMinute(now), expected);
    }

    void statusBarTextHasHoursAndMinutes_data() {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QString>("expected");
        QTest::newRow("C") << QLocale::c() << "09:05";
        QTest::newRow("English") << QLocale(QLocale::English, QLocale::UnitedStates) << "9:05 AM";
        QTest::newRow("German") << QLocale(QLocale::German, QLocale::Germany) << "09:05";
        QTest::newRow("Japanese") << QLocale(QLocale::Japanese, QLocale::Japan) << "9:05";
    }
    void statusBarTextHasHoursAndMinutes() {
        QFETCH(QLocale, locale);
        QFETCH(QString, expected);
        QCOMPARE(UIWindow::statusBarTextAt(QTime(9, 5, 30), locale), expected);
    }

    void startsAsThePhoneScreen() {
        build(20.0f);
        QCOMPARE(window->size(), QSize(320, 480));
        QCOMPARE(UIHardware::screenSize(), kPhoneScreen);
        QCOMPARE(window->windowTitle(), QString("Zizarir"));
    }

    // Resized, the window is the screen: the content view fills it below the bar.
    void screenFollowsTheWindow() {
        build(20.0f);
        QSignalSpy changes(UIHardware::instance(), &UIHardware::screenSizeChanged);
        window->resize(768, 480);
        QTRY_COMPARE(changes.count(), 1);
        QCOMPARE(UIHardware::screenSize(), CGSizeMake(768, 480));
        QCOMPARE(UIHardware::fullScreenApplicationContentRect(), CGRectMake(0, 20, 768, 460));
        QCOMPARE(window->screenArea()->size(), QSize(768, 480));
        // Relative to its parent, hence y 0; the next check finds the same corner at y 20 of the
        // window.
        QCOMPARE(content->geometry(), QRect(0, 0, 768, 460));
        QCOMPARE(content->mapTo(window.get(), QPoint(0, 0)), QPoint(0, 20));
    }

    // A screen of another density whose factor leaves the window its points, as a phone's
    // compositor doubling its output does: the window tells of it once, and lays nothing out.
    void densityChangeIsToldOnce() {
        build(20.0f);
        QSignalSpy ratio(window.get(), &UIWindow::pixelRatioChanged);
        QSignalSpy laidOut(UIHardware::instance(), &UIHardware::screenSizeChanged);
        QScreen *screen = window->screen();
        const qreal before = window->devicePixelRatioF();
        QHighDpiScaling::setScreenFactor(screen, 2.0);
        QEvent screenChange(QEvent::ScreenChangeInternal);
        QCoreApplication::sendEvent(window.get(), &screenChange);
        QTRY_COMPARE(ratio.count(), 1);
        QCOMPARE(window->devicePixelRatioF(), 2.0 * before);
        // The same event again with the ratio unchanged: the count must stay at 1, even after
        // queued events have run.
        QCoreApplication::sendEvent(window.get(), &screenChange);
        QCoreApplication::processEvents();
        // The factor belongs to the screen, not to this window, so it is put back before the
        // closing checks, any of which may leave the function.
        QHighDpiScaling::setScreenFactor(screen, 1.0);
        QCOMPARE(ratio.count(), 1);
        QCOMPARE(laidOut.count(), 0);
        QCOMPARE(window->size(), QSize(320, 480));
    }

    void contentSitsBelowTheStatusBar_data() {
        QTest::addColumn<float>("bar");
        QTest::newRow("status bar shown") << 20.0f;
        QTest::newRow("status bar hidden") << 0.0f;
    }
    void contentSitsBelowTheStatusBar() {
        QFETCH(float, bar);
        build(bar);
        QCOMPARE(content->mapTo(window.get(), QPoint(0, 0)), QPoint(0, int(bar)));
        QCOMPARE(content->height(), 480 - int(bar));
        const QImage shot = window->grab().toImage();
        // The bar is dark; the content below it (or from the top without a bar) is white.
        QCOMPARE(QColor(shot.pixel(2, 2)) == QColor(Qt::white), bar == 0.0f);
        QCOMPARE(QColor(shot.pixel(2, int(bar) + 2)), QColor(Qt::white));
    }

    // The clock needs both a visible window and a bar higher than 0. The last step takes the bar
    // from a living window, which must also move the content up to y 0.
    void clockRunsOnlyWhileTheBarIsSeen() {
        build(20.0f);
        QVERIFY(window->isClockRunning());
        QVERIFY(!window->statusBarText().isEmpty());
        window->_setHidden(true);
        QVERIFY(!window->isClockRunning());
        window->_setHidden(false);
        QVERIFY(window->isClockRunning());
        UIHardware::_setStatusBarHeight(0.0f);
        QVERIFY(!window->isClockRunning());
        QCOMPARE(content->mapTo(window.get(), QPoint(0, 0)), QPoint(0, 0));
    }
};

QTEST_MAIN(UIWindowTest)
#include "ui_window_test.moc"
