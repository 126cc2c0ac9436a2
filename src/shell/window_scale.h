#pragma once
// The window shows the reader's screen: at least 320 x 480 points, the other side as long as the
// window allows. The scale (device-independent pixels per point) is the one asked for with
// --scale or QT_SCALE_FACTOR, fixed; else the window's first size is the phone's screen at the
// largest scale in steps of 0.25 that fits the desktop, and from then on the scale follows the
// window: the largest that keeps 320 x 480 points in it. On a phone-sized screen, or when asked,
// the window fills the screen the same way. Qt applies a scale when the application object is
// built (QT_SCALE_FACTOR) or, once the screens exist, per screen: the scale is set before the
// first window and again at each resize.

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
// The largest scale at which `area` holds the phone's 320 x 480 points.
double FillingScale(QSize area);
// A phone's screen: portrait, and no side over 1080 logical pixels.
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

// Keeps a window's scale the filling one as the window is resized: a resize to other device
// pixels sets its screen's scale anew and gives the window the size in points it then has.
class WindowScaleFollower : public QObject {
public:
    explicit WindowScaleFollower(QWidget *window);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *m_window;
    double m_screenFactor = 1.0;  // the part of the scale set on the window's screen
};
