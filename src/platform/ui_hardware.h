#pragma once
// The device: its screen in points, which follows the window (320 x 480 at least), the screen's
// content rectangle (which shrinks by the status bar while that is shown) and its orientation,
// 1 portrait, 2 upside down, 3 and 4 the two landscape ones.

#include <QObject>

#include "geometry.h"

class UIHardware : public QObject {
    Q_OBJECT
public:
    static constexpr float kStatusBarHeight = 20.0f;

    static UIHardware *instance();

    // The screen in points, portrait: the phone's 320 x 480 until the window reports another.
    static CGSize screenSize();
    // Called by the window as it is resized; a change emits screenSizeChanged.
    static void setScreenSize(CGSize size);
    // On a screen of W x H: (0, 20, W, H - 20) while the status bar is shown, (0, 0, W, H) once
    // it is hidden.
    static CGRect fullScreenApplicationContentRect();
    static void _setStatusBarHeight(float height);
    static float statusBarHeight();

    // The latest orientation code reported by an orientation source; 1 until one reports.
    static int deviceOrientation(bool yes = true);
    // Called by orientation sources; a change emits orientationChanged.
    static void setDeviceOrientation(int orientation);

signals:
    void orientationChanged(int orientation);
    void statusBarHeightChanged(float height);
    void screenSizeChanged();

private:
    CGSize m_screenSize = kPhoneScreen;
    float m_statusBarHeight = kStatusBarHeight;
    int m_orientation = 1;
};
