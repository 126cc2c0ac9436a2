#pragma once
// The device: its screen's content rectangle (which shrinks by the status bar while that is
// shown) and its orientation, 1 portrait, 2 upside down, 3 and 4 the two landscape ones.

#include <QObject>

#include "geometry.h"

class UIHardware : public QObject {
    Q_OBJECT
public:
    static constexpr float kScreenWidth = 320.0f;
    static constexpr float kScreenHeight = 480.0f;
    static constexpr float kStatusBarHeight = 20.0f;

    static UIHardware *instance();

    // (0, 20, 320, 460) while the status bar is shown, (0, 0, 320, 480) once it is hidden.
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

private:
    float m_statusBarHeight = kStatusBarHeight;
    int m_orientation = 1;
};
