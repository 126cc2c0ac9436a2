// A finger on a real touchscreen, on the viewer in the phone's screen: touches reach the page in
// the window's coordinates.

#include <QPointingDevice>
#include <QtTest>

#include "host_paths.h"
#include "image_view.h"
#include "page_images.h"
#include "pref_data.h"
#include "scroll_image.h"
#include "ui_window.h"
#include "viewer_on_screen.h"
#include "zip_builder.h"

namespace {
const char kBookPath[] = "/var/mobile/Media/Comic/book.zip";
}  // namespace

// Events go to the window, not to the view, so the window routes each gesture before the page sees
// it. Qt Test runs init and cleanup around each test, so no gesture starts from a page another one
// moved.
class TouchScreenTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void twoFingersMovingApartZoom();
    void oneFingerScrollsTheZoomedPage();
    void oneFingerSwipeFromTheEdgeTurnsThePage();

private:
    QTemporaryDir *m_dir = nullptr;
    UIWindow *m_window = nullptr;
    ImageView *m_view = nullptr;
    QPointingDevice *m_touchscreen = nullptr;
};

void TouchScreenTest::init() {
    m_dir = new QTemporaryDir;
    QVERIFY(m_dir->isValid());
    // Comes before the book is written, as it points the host roots at this test's folder, and
    // before fitScreen is changed, as it resets the settings.
    ResetViewerState(*m_dir);
    prefData.fitScreen = 0;  // pages keep their own sizes
    ZipBuilder zip;
    // At 640 x 960 a page overflows the 320 x 480 view both ways, which leaves room to scroll.
    for (int page = 0; page < 3; ++page) {
        zip.add(QByteArray::number(page) + ".png", MakePage(QSize(640, 960), page, "png"));
    }
    QVERIFY(zip.write(HostPath(kBookPath)));

    m_window = new UIWindow();
    m_view = new ImageView(CGRectMake(0, 0, 320, 480));
    m_window->setContentView(m_view);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
    QVERIFY(OpenBook(m_view, kBookPath, 0));
    m_touchscreen = QTest::createTouchDevice(QInputDevice::DeviceType::TouchScreen);
}

void TouchScreenTest::cleanup() {
    // The window goes first, while the folder with the open book still exists: deleting a
    // QTemporaryDir removes its files.
    delete m_window;
    delete m_dir;
}

void TouchScreenTest::twoFingersMovingApartZoom() {
    const float before = CurrentScroller(m_view)->getPercent();
    // Both fingers share a statement because the sequence sends its event when the temporary dies
    // at the semicolon. The gap then grows from 100 to 150 to 200 points about a fixed middle, x =
    // 160.
    QTest::touchEvent(m_window, m_touchscreen)
        .press(0, QPoint(110, 240))
        .press(1, QPoint(210, 240));
    QTest::touchEvent(m_window, m_touchscreen).move(0, QPoint(85, 240)).move(1, QPoint(235, 240));
    QTest::touchEvent(m_window, m_touchscreen).move(0, QPoint(60, 240)).move(1, QPoint(260, 240));
    QTest::touchEvent(m_window, m_touchscreen)
        .release(0, QPoint(60, 240))
        .release(1, QPoint(260, 240));
    QVERIFY(CurrentScroller(m_view)->getPercent() > before);
    QCOMPARE(BookOf(m_view).currentPosition(), 0u);
}

void TouchScreenTest::oneFingerScrollsTheZoomedPage() {
    ScrollImage *page = CurrentScroller(m_view);
    const CGPoint start = page->offset();
    QTest::touchEvent(m_window, m_touchscreen).press(0, QPoint(200, 300));
    // Five steps of (-20, -30) end at (100, 150), where the finger lifts, so the release adds no
    // movement.
    for (int step = 1; step <= 5; ++step) {
        QTest::touchEvent(m_window, m_touchscreen)
            .move(0, QPoint(200 - 20 * step, 300 - 30 * step));
    }
    QTest::touchEvent(m_window, m_touchscreen).release(0, QPoint(100, 150));
    QVERIFY(page->offset().x > start.x);
    QVERIFY(page->offset().y > start.y);
    QCOMPARE(BookOf(m_view).currentPosition(), 0u);
}

void TouchScreenTest::oneFingerSwipeFromTheEdgeTurnsThePage() {
    // A start 20 points from the left edge makes this rightward drag a page turn; the drag that
    // scrolls starts at x = 200.
    QTest::touchEvent(m_window, m_touchscreen).press(0, QPoint(20, 200));
    QTest::touchEvent(m_window, m_touchscreen).move(0, QPoint(120, 210));
    QTest::touchEvent(m_window, m_touchscreen).move(0, QPoint(200, 220));
    QTest::touchEvent(m_window, m_touchscreen).release(0, QPoint(200, 220));
    QCOMPARE(BookOf(m_view).currentPosition(), 1u);
}

QTEST_MAIN(TouchScreenTest)
#include "touch_screen_test.moc"
