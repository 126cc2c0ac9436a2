#include "window_scale.h"

#include <QtGui/private/qhighdpiscaling_p.h>

#include <QGuiApplication>
#include <QScreen>
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "ui_hardware.h"

namespace {
constexpr char kScaleVariable[] = "QT_SCALE_FACTOR";
constexpr double kScaleStep = 0.25;
constexpr int kPhoneScreenLimit = 1080;

QByteArray scaleText(double scale) {
    return QByteArray::number(scale, 'g', 6);
}
}  // namespace

double LargestFittingScale(QSize area, QSize frame) {
    const double byWidth = (area.width() - frame.width()) / double(UIHardware::kScreenWidth);
    const double byHeight = (area.height() - frame.height()) / double(UIHardware::kScreenHeight);
    const double steps = std::floor(std::min(byWidth, byHeight) / kScaleStep);
    return std::max(1.0, steps) * kScaleStep;
}

bool IsPhoneScreen(QSize screen) {
    return screen.height() > screen.width() && screen.height() <= kPhoneScreenLimit;
}

WindowPlacement FittingPlacement(QSize screenSize, QSize available, bool fullScreenAsked) {
    if (fullScreenAsked || IsPhoneScreen(screenSize)) {
        return {LargestFittingScale(screenSize, QSize(0, 0)), true};
    }
    return {LargestFittingScale(available, kWindowFrameAllowance), false};
}

void ApplyWindowScale(const LaunchOptions &options) {
    if (options.scale > 0.0) setenv(kScaleVariable, scaleText(options.scale).constData(), 1);
}

bool SettleWindowPlacement(const LaunchOptions &options) {
    // A scale given, here or in Qt's own variable, is kept as it is.
    if (options.scale > 0.0 || std::getenv(kScaleVariable)) return options.fullScreen;
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen) return options.fullScreen;
    const WindowPlacement placement =
        FittingPlacement(screen->size(), screen->availableSize(), options.fullScreen);
    // No window exists yet: the factor Qt would have read from QT_SCALE_FACTOR is set in place,
    // and every screen's geometry follows it.
    if (placement.scale != 1.0) QHighDpiScaling::setGlobalFactor(placement.scale);
    return placement.fullScreen;
}
