/*
 * Keeps the screen's state in one shared object, created on first use. Setters store the new value
 * before emitting, so slots that query it see the new one.
 */
#include "ui_hardware.h"

UIHardware *UIHardware::instance() {
    static UIHardware hardware;
    return &hardware;
}

CGRect UIHardware::fullScreenApplicationContentRect() {
    const float bar = instance()->m_statusBarHeight;
    return CGRectMake(0.0f, bar, kScreenWidth, kScreenHeight - bar);
}

// Emits even when the height is unchanged, unlike setDeviceOrientation.
void UIHardware::_setStatusBarHeight(float height) {
    instance()->m_statusBarHeight = height;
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
