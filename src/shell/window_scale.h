#pragma once
// The window shows the reader's screen: at least 320 x 480 points, the other side as long as the
// window allows. The scale (device-independent pixels per point) is the one asked for with
// --scale or QT_SCALE_FACTOR, fixed; else the window's first size is the phone's screen at the
// largest scale in steps of 0.25 that fits the desktop, and from then on the scale follows the
// window: the largest that keeps 320 x 480 points in it. On a phone-sized screen, or when asked,
// the window fills the screen the same way; a phone's screen its compositor turned to landscape
// keeps 480 x 320 points, the phone's screen turned. Qt applies a scale when the application
// object is built (QT_SCALE_FACTOR) or, once the screens exist, per screen: the scale is set
// before the first window, at each resize and on each screen the window reaches.

#include <QObject>
#include <QSize>

#include "launch_options.h"

class QWidget;

struct WindowPlacement {
    double scale = 1.0;
    bool fullScreen = false;
};

// Room for a window manager's frame around the window: borders and a title bar.
inline constexpr QSize kWindowFrameAllowance{16, 48};

// The largest multiple of 0.25 (0.25 at least) at which the phone's screen plus `frame` fits
// within `area`.
double LargestFittingScale(QSize area, QSize frame);
// The largest scale at which `area` holds the phone's 320 x 480 points; with `turnsWithArea`,
// a landscape area holds them turned, 480 x 320, as a phone turned on its side.
double FillingScale(QSize area, bool turnsWithArea = false);
// A phone's screen, no side over 1080 logical pixels: portrait, or turned to landscape by its
// compositor, its long side then at least 1.75 times its short one.
bool IsPhoneScreen(QSize screen);
// The placement chosen for a screen of `screenSize` whose windows may use `available`: full
// screen at the filling scale on a phone's screen or when asked for, else a window at the
// largest quarter step that fits.
WindowPlacement FittingPlacement(QSize screenSize, QSize available, bool fullScreenAsked);

// Before the QApplication exists: applies the scale asked for, if any.
void ApplyWindowScale(const LaunchOptions &options);

// How the window starts and whether its scale then follows its size.
struct WindowScaling {
    bool fullScreen = false;
    bool followsWindow = false;
};
// After the QApplication exists and before any window: when the scale is to be chosen, chooses
// it for the primary screen and applies it.
WindowScaling SettleWindowPlacement(const LaunchOptions &options);

// Keeps a window's scale the filling one, turned on a phone's landscape screen, as the window is
// resized or reaches another screen: the screen's factor is set to the scale its pixels call
// for, and the window takes the size in points it then has.
class WindowScaleFollower : public QObject {
public:
    explicit WindowScaleFollower(QWidget *window);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool settleScale(QSize points);

    QWidget *m_window;
};
