#include "window_scale.h"

#include <QtGui/private/qhighdpiscaling_p.h>
#include <qpa/qplatformscreen.h>
#include <qpa/qplatformwindow.h>

#include <QGuiApplication>
#include <QResizeEvent>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

#include "geometry.h"

namespace {
constexpr char kScaleVariable[] = "QT_SCALE_FACTOR";
constexpr double kScaleStep = 0.25;
constexpr int kPhoneScreenLimit = 1080;
// A phone turned on its side: its long side at least this many times its short one, which
// leaves out the 4:3 and 16:10 desktops of the same size (a 1024 x 600 netbook is 1.71).
constexpr double kTurnedPhoneRatio = 1.75;

QByteArray scaleText(double scale) {
    return QByteArray::number(scale, 'g', 6);
}

// The factor Qt's own variable sets, 1 without it.
double scaleVariable() {
    bool valid = false;
    const double factor = qEnvironmentVariable(kScaleVariable).toDouble(&valid);
    return valid && factor > 0.0 ? factor : 1.0;
}
}  // namespace

double LargestFittingScale(QSize area, QSize frame) {
    const double byWidth = (area.width() - frame.width()) / double(kPhoneScreen.width);
    const double byHeight = (area.height() - frame.height()) / double(kPhoneScreen.height);
    const double steps = std::floor(std::min(byWidth, byHeight) / kScaleStep);
    return std::max(1.0, steps) * kScaleStep;
}

double FillingScale(QSize area, bool turnsWithArea) {
    CGSize least = kPhoneScreen;
    if (turnsWithArea && area.width() > area.height()) std::swap(least.width, least.height);
    return std::min(area.width() / double(least.width), area.height() / double(least.height));
}

bool IsPhoneScreen(QSize screen) {
    if (screen.height() > screen.width()) return screen.height() <= kPhoneScreenLimit;
    return screen.width() <= kPhoneScreenLimit &&
           screen.width() >= kTurnedPhoneRatio * screen.height();
}

WindowPlacement FittingPlacement(QSize screenSize, QSize available, bool fullScreenAsked) {
    const bool phone = IsPhoneScreen(screenSize);
    if (fullScreenAsked || phone) return {FillingScale(screenSize, phone), true};
    return {LargestFittingScale(available, kWindowFrameAllowance), false};
}

void ApplyWindowScale(const LaunchOptions &options) {
    if (options.scale > 0.0) setenv(kScaleVariable, scaleText(options.scale).constData(), 1);
}

WindowScaling SettleWindowPlacement(const LaunchOptions &options) {
    if (options.scale > 0.0) return {options.fullScreen, false};
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen) return {options.fullScreen, false};
    // A scale in Qt's own variable is kept on a desktop; a phone is filled whatever it says,
    // once the window has its size.
    if (std::getenv(kScaleVariable)) {
        const bool phone = IsPhoneScreen(screen->size() * scaleVariable());
        return {options.fullScreen || phone, phone};
    }
    const WindowPlacement placement =
        FittingPlacement(screen->size(), screen->availableSize(), options.fullScreen);
    // No window exists yet: the factor Qt would have read from QT_SCALE_FACTOR is set in place,
    // and every screen's geometry follows it.
    if (placement.scale != 1.0) QHighDpiScaling::setGlobalFactor(placement.scale);
    return {placement.fullScreen, true};
}

WindowScaleFollower::WindowScaleFollower(QWidget *window) : QObject(window), m_window(window) {
    window->installEventFilter(this);
}

bool WindowScaleFollower::eventFilter(QObject *watched, QEvent *event) {
    if (watched != m_window) return false;
    if (event->type() == QEvent::ScreenChangeInternal) {
        settleScale(m_window->size());
        return false;
    }
    if (event->type() != QEvent::Resize) return false;
    return settleScale(static_cast<QResizeEvent *>(event)->size());
}

// A window reaching another screen takes that screen's factor, which may not be the scale its
// pixels call for; a resize comes in points at the scale before it. Either way the screen's
// factor is set to the scale, and the window is given its size in points at that scale, which
// comes as a resize of its own. Answers whether the window was resized.
bool WindowScaleFollower::settleScale(QSize points) {
    QWindow *window = m_window->windowHandle();
    QScreen *screen = window ? window->screen() : nullptr;
    if (!screen || !window->handle()) return false;
    const QSize pixels = window->handle()->geometry().size();
    if (pixels.isEmpty()) return false;
    const double scale = FillingScale(pixels, IsPhoneScreen(screen->handle()->geometry().size()));
    if (std::abs(scale - QHighDpiScaling::factor(screen)) < 1e-9) return false;
    // The factor of no screen is the global one, which a screen's own factor multiplies.
    const double global = QHighDpiScaling::factor(static_cast<QScreen *>(nullptr));
    QHighDpiScaling::setScreenFactor(screen, scale / global);
    const QSize scaled(int(std::lround(pixels.width() / scale)),
                       int(std::lround(pixels.height() / scale)));
    if (scaled == points) return false;
    m_window->resize(scaled);
    return true;
}
