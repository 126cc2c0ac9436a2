/*
 * Keeps one process-wide record of screen size, status bar height and orientation; the setters
 * store a new value before emitting, so a slot that reads it back sees the change.
 */
#include "ui_hardware.h"

UIHardware *UIHardware::instance() {
    static UIHardware hardware;
    return &hardware;
}

CGSize UIHardware::screenSize() {
    return instance()->m_screenSize;
}

void UIHardware::setScreenSize(CGSize size) {
    UIHardware *self = instance();
    if (self->m_screenSize == size) return;
    self->m_screenSize = size;
    emit self->screenSizeChanged();
}

CGRect UIHardware::fullScreenApplicationContentRect() {
    const float bar = instance()->m_statusBarHeight;
    const CGSize screen = instance()->m_screenSize;
    // A 320 x 480 screen with a bar of 20 gives (0, 20, 320, 460).
    return CGRectMake(0.0f, bar, screen.width, screen.height - bar);
}

void UIHardware::_setStatusBarHeight(float height) {
    instance()->m_statusBarHeight = height;
    // Unlike the other two setters, this one emits even when the height is unchanged.
    emit instance()->statusBarHeightChanged(height);
}

float UIHardware::statusBarHeight() {
    return instance()->m_statusBarHeight;
}

int UIHardware::deviceOrientation(bool) {
    return instance()->m_orientation;
}

void UIHardware::setDeviceOrientation(int orientation) {
    UIHardware *self = instance();
    if (self->m_orientation == orientation) return;
    self->m_orientation = orientation;
    emit self->orientationChanged(orientation);
}
