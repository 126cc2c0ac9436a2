#include "window_scale.h"

#include <unistd.h>

#include <QGuiApplication>
#include <QScreen>
#include <algorithm>
#include <cstdlib>

#include "launch_options.h"

namespace {
constexpr char kScaleVariable[] = "QT_SCALE_FACTOR";
// Room for the window's frame and the desktop's panels around the 480-point screen.
constexpr int kPointsNeededPerScale = 540;
}  // namespace

void ApplyWindowScale(int argc, char **argv) {
    const int scale = RequestedScale(argc, argv);
    if (scale > 0) setenv(kScaleVariable, QByteArray::number(scale).constData(), 1);
}

void RelaunchAtFittingScale(int, char **argv) {
    if (std::getenv(kScaleVariable)) return;
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen) return;
    const int fitting = std::clamp(screen->availableGeometry().height() / kPointsNeededPerScale, 1, 4);
    if (fitting == 1) return;
    setenv(kScaleVariable, QByteArray::number(fitting).constData(), 1);
    execv("/proc/self/exe", argv);
    unsetenv(kScaleVariable);  // could not start again: go on at scale 1
}
