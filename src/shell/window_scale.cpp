#include "window_scale.h"

#include <QtGui/private/qhighdpiscaling_p.h>
#include <qpa/qplatformwindow.h>

#include <QGuiApplication>
#include <QResizeEvent>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "geometry.h"

namespace {
constexpr char kScaleVariable[] = "QT_SCALE_FACTOR";
constexpr double kScaleStep = 0.25;
constexpr int kPhoneScreenLimit = 1080;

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

double FillingScale(QSize area) {
    return std::min(area.width() / double(kPhoneScreen.width),
                    area.height() / double(kPhoneScreen.height));
}

bool IsPhoneScreen(QSize screen) {
    return screen.height() > screen.width() && screen.height() <= kPhoneScreenLimit;
}

WindowPlacement FittingPlacement(QSize screenSize, QSize available, bool fullScreenAsked) {
    if (fullScreenAsked || IsPhoneScreen(screenSize)) return {FillingScale(screenSize), true};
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

// A resize comes in points at the scale before it. When the window's pixels call for another
// scale, that size is not the screen's: the window is given its size at the new scale instead,
// which comes as a resize of its own.
bool WindowScaleFollower::eventFilter(QObject *watched, QEvent *event) {
    if (watched != m_window || event->type() != QEvent::Resize) return false;
    QWindow *window = m_window->windowHandle();
    QScreen *screen = window ? window->screen() : nullptr;
    if (!screen || !window->handle()) return false;
    const QSize pixels = window->handle()->geometry().size();
    if (pixels.isEmpty()) return false;
    const double scale = FillingScale(pixels);
    const double current = QHighDpiScaling::factor(screen);
    if (std::abs(scale - current) < 1e-9) return false;
    m_screenFactor *= scale / current;
    QHighDpiScaling::setScreenFactor(screen, m_screenFactor);
    const QSize points(int(std::lround(pixels.width() / scale)),
                       int(std::lround(pixels.height() / scale)));
    if (points == static_cast<QResizeEvent *>(event)->size()) return false;
    m_window->resize(points);
    return true;
}
