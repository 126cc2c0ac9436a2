#include "window_scale.h"

#include <unistd.h>

#include <QGuiApplication>
#include <QScreen>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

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

bool SettleWindowPlacement(const QList<QByteArray> &arguments, const LaunchOptions &options) {
    // A scale given, here or in Qt's own variable, is kept as it is.
    if (options.scale > 0.0 || std::getenv(kScaleVariable)) return options.fullScreen;
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen) return options.fullScreen;
    const WindowPlacement placement =
        FittingPlacement(screen->size(), screen->availableSize(), options.fullScreen);
    if (placement.scale == 1.0) return placement.fullScreen;

    // The added options go first, where no "--" can have ended the options yet.
    QList<QByteArray> restart{arguments.first(), "--scale", scaleText(placement.scale)};
    if (placement.fullScreen && !options.fullScreen) restart << "--fullscreen";
    restart << arguments.mid(1);
    std::vector<char *> argv;
    for (QByteArray &argument : restart) argv.push_back(argument.data());
    argv.push_back(nullptr);
    execv("/proc/self/exe", argv.data());
    return placement.fullScreen;  // could not start again: go on at scale 1
}
