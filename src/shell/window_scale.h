#pragma once
// The window shows the phone's 320 x 480 point screen at a scale in steps of 0.25: the one asked
// for with --scale, or the largest that fits the screen it opens on. On a phone-sized screen,
// or when asked, it fills the screen and the phone's screen is centred on black. Qt applies the
// scale (QT_SCALE_FACTOR) on top of the desktop's own device pixel ratio when the application
// object is built, but the screen can only be measured once it exists: a chosen scale is set
// then, before the first window, in the same process.

#include <QSize>

#include "launch_options.h"

struct WindowPlacement {
    double scale = 1.0;
    bool fullScreen = false;
};

// Room for a window manager's frame around the window: borders and a title bar.
inline constexpr QSize kWindowFrameAllowance{16, 48};

// The largest multiple of 0.25 (0.25 at least) at which the phone's screen plus `frame` fits
// within `area`.
double LargestFittingScale(QSize area, QSize frame);
// A phone's screen: portrait, and no side over 1080 logical pixels.
bool IsPhoneScreen(QSize screen);
// The placement chosen for a screen of `screenSize` whose windows may use `available`: full
// screen on a phone's screen or when asked for, the scale the largest that fits.
WindowPlacement FittingPlacement(QSize screenSize, QSize available, bool fullScreenAsked);

// Before the QApplication exists: applies the scale asked for, if any.
void ApplyWindowScale(const LaunchOptions &options);
// After it exists and before any window: when the scale is to be chosen, chooses it for the
// primary screen and applies it. Answers whether the window is to fill the screen.
bool SettleWindowPlacement(const LaunchOptions &options);
