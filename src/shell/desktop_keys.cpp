#include "desktop_keys.h"

#include <QCoreApplication>
#include <QKeyEvent>

#include "image_view.h"
#include "keyboard_tilt.h"
#include "ui_hardware.h"
#include "viewing_state.h"

namespace {

// A quarter turn clockwise: portrait, landscape, upside down, the other landscape.
int nextOrientation(int orientation) {
    switch (orientation) {
        case 1:
            return 3;
        case 3:
            return 2;
        case 2:
            return 4;
        default:
            return 1;
    }
}

}  // namespace

DesktopKeys::DesktopKeys(ImageView *viewer, QObject *parent) : QObject(parent), m_viewer(viewer) {}

bool DesktopKeys::eventFilter(QObject *watched, QEvent *event) {
    const bool press = event->type() == QEvent::KeyPress;
    if (!press && event->type() != QEvent::KeyRelease) return QObject::eventFilter(watched, event);
    auto *key = static_cast<QKeyEvent *>(event);
    if (isTiltRepeat(key, press)) return true;
    // A held key repeats as release and press pairs; held with Ctrl it repeats nothing.
    if (key->isAutoRepeat() && (key->modifiers() & Qt::ControlModifier)) return true;
    if (key->modifiers() & Qt::ControlModifier) {
        if (deviceKey(key->key(), press)) return true;
    } else if (press && IsViewingComic && pageKey(key->key())) {
        return true;
    }
    return QObject::eventFilter(watched, event);
}

// A tilt is one press, whatever the hold: until the arrow that started it is let go (Ctrl may go
// first), its repeats do nothing. A held key repeats as releases and presses that the toolkit
// does not always mark as repeats; a repeat's press comes at the very moment of its release.
bool DesktopKeys::isTiltRepeat(const QKeyEvent *key, bool press) {
    if (m_tiltKey == 0 || key->key() != m_tiltKey) return false;
    if (!press) {
        m_tiltReleasedAt = key->timestamp();
        return true;
    }
    if (key->isAutoRepeat() || m_tiltReleasedAt < 0 ||
        key->timestamp() == quint64(m_tiltReleasedAt)) {
        return true;
    }
    m_tiltKey = 0;  // let go before: a new press
    return false;
}

bool DesktopKeys::pageKey(int key) {
    switch (key) {
        case Qt::Key_Right:
        case Qt::Key_Space:
        case Qt::Key_PageDown:
            m_viewer->scrollImageFileNext(nullptr, nullptr);
            return true;
        case Qt::Key_Left:
        case Qt::Key_Backspace:
        case Qt::Key_PageUp:
            m_viewer->scrollImageFilePrev(nullptr, nullptr);
            return true;
        case Qt::Key_Escape:
            m_viewer->scrollImageFileEnd(nullptr, nullptr);
            return true;
        case Qt::Key_P:
            m_viewer->togglePanelView();
            return true;
        default:
            return false;
    }
}

bool DesktopKeys::deviceKey(int key, bool pressed) {
    switch (key) {
        case Qt::Key_Q:
            if (pressed) QCoreApplication::quit();
            return true;
        case Qt::Key_R:
            if (pressed) {
                UIHardware::setDeviceOrientation(
                    nextOrientation(UIHardware::deviceOrientation(true)));
            }
            return true;
        case Qt::Key_Left:
        case Qt::Key_Right:
        case Qt::Key_Up:
        case Qt::Key_Down:
            if (pressed) {
                m_tiltKey = key;
                m_tiltReleasedAt = -1;
            }
            KeyboardTilt(key, pressed);
            return true;
        default:
            return false;
    }
}
