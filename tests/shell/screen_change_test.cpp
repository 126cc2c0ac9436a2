// A window whose scale follows its size reaching a screen of another density: Qt would give it
// that screen's own factor, and so another size in points; the window keeps the scale its pixels
// call for there at once, and the next resize follows from it. The screens are the offscreen
// platform's, side by side, each with its logical DPI.

#include <QtGui/private/qhighdpiscaling_p.h>
#include <qpa/qplatformwindow.h>

#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QScreen>
#include <QSignalSpy>
#include <QTemporaryFile>
#include <QWindow>
#include <QtTest>

#include "ui_hardware.h"
#include "ui_window.h"
#include "window_scale.h"

namespace {

struct FakeScreen {
    const char *name;
    int dpi;
};
// Qt's own factors for them are 1, 1.25 and 2.
const FakeScreen kScreens[] = {{"first", 96}, {"denser", 120}, {"densest", 192}};
constexpr int kScreenWidth = 1280;
constexpr int kScreenHeight = 1024;

// The offscreen platform's description of the screens.
QByteArray ScreensConfiguration() {
    QJsonArray screens;
    int x = 0;
    for (const FakeScreen &screen : kScreens) {
        screens.append(QJsonObject{{"name", screen.name},
                                   {"x", x},
                                   {"y", 0},
                                   {"width", kScreenWidth},
                                   {"height", kScreenHeight},
                                   {"logicalDpi", screen.dpi}});
        x += kScreenWidth;
    }
    return QJsonDocument(QJsonObject{{"screens", screens}}).toJson();
}

QScreen *ScreenNamed(const QString &name) {
    for (QScreen *screen : QGuiApplication::screens()) {
        if (screen->name() == name) return screen;
    }
    return nullptr;
}

}  // namespace

class ScreenChangeTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void windowKeepsItsPointsOnADenserScreen_data();
    void windowKeepsItsPointsOnADenserScreen();

private:
    QSize pixels() const { return m_window->windowHandle()->handle()->geometry().size(); }
    void resizeInPixels(QSize size);

    std::unique_ptr<UIWindow> m_window;
};

// A window of 480 x 720 pixels on the first screen: 320 x 480 points at scale 1.5.
void ScreenChangeTest::init() {
    QScreen *first = ScreenNamed(kScreens[0].name);
    QVERIFY(first);
    m_window = std::make_unique<UIWindow>();
    new WindowScaleFollower(m_window.get());
    m_window->setScreen(first);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    resizeInPixels(QSize(480, 720));
    QTRY_COMPARE(m_window->devicePixelRatioF(), 1.5);
    QCOMPARE(m_window->size(), QSize(320, 480));
    QCOMPARE(pixels(), QSize(480, 720));
}

void ScreenChangeTest::cleanup() {
    m_window.reset();
    UIHardware::setScreenSize(kPhoneScreen);
}

// As the window system resizes the window: to pixels, whatever the scale.
void ScreenChangeTest::resizeInPixels(QSize size) {
    QWindow *window = m_window->windowHandle();
    window->resize(QHighDpi::fromNativePixels(size, window->screen()));
    QTRY_COMPARE(pixels(), size);
}

void ScreenChangeTest::windowKeepsItsPointsOnADenserScreen_data() {
    QTest::addColumn<QString>("screen");
    QTest::addColumn<QSize>("resizedPixels");
    QTest::addColumn<QSize>("resizedPoints");
    QTest::newRow("qt_factor_1.25") << "denser" << QSize(1280, 800) << QSize(768, 480);
    QTest::newRow("qt_factor_2") << "densest" << QSize(1200, 900) << QSize(640, 480);
}

void ScreenChangeTest::windowKeepsItsPointsOnADenserScreen() {
    QFETCH(QString, screen);
    QFETCH(QSize, resizedPixels);
    QFETCH(QSize, resizedPoints);
    QScreen *target = ScreenNamed(screen);
    QVERIFY(target);
    QSignalSpy laidOut(UIHardware::instance(), &UIHardware::screenSizeChanged);
    QSignalSpy ratio(m_window.get(), &UIWindow::pixelRatioChanged);
    m_window->windowHandle()->setScreen(target);
    QCOMPARE(m_window->screen(), target);
    // Nothing the screens show changes: the same pixels, points and ratio.
    QCOMPARE(QHighDpiScaling::factor(target), 1.5);
    QCOMPARE(m_window->size(), QSize(320, 480));
    QCOMPARE(pixels(), QSize(480, 720));
    QCOMPARE(m_window->devicePixelRatioF(), 1.5);
    QCoreApplication::processEvents();
    QCOMPARE(laidOut.count(), 0);
    QCOMPARE(ratio.count(), 0);
    // A resize there follows the window's pixels.
    resizeInPixels(resizedPixels);
    QTRY_COMPARE(m_window->size(), resizedPoints);
    QCOMPARE(pixels(), resizedPixels);
    QCOMPARE(UIHardware::screenSize(), CGSizeMake(resizedPoints.width(), resizedPoints.height()));
}

int main(int argc, char **argv) {
    QTemporaryFile configuration;
    if (!configuration.open()) return 1;
    configuration.write(ScreensConfiguration());
    configuration.flush();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + configuration.fileName().toLocal8Bit());
    QApplication app(argc, argv);
    ScreenChangeTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "screen_change_test.moc"
