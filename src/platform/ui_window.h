#pragma once
// The phone's screen as a desktop window: as many points as the window holds (320 x 480 at
// first), the 20-point status bar with the time across the top while the device shows it, and
// one content view filling the rest. Each resize tells UIHardware the screen's new size; a screen
// of another density, the size in points kept, is told by pixelRatioChanged.

#include <QLocale>
#include <QPointer>
#include <QTime>
#include <QTimer>

#include "ui_view.h"

class UIWindow : public UIView {
    Q_OBJECT
public:
    UIWindow();

    void setContentView(UIView *view);

    // The sender is not used; the calls mirror the toolkit's.
    void orderFront(QObject *sender);
    void makeKey(QObject *sender);
    void _setHidden(bool hidden);
    // Fills the screen the window is on.
    void showFullScreenFilled();

    // The area of the phone's screen, the whole window: window coordinates of touches and
    // sheets are taken in it.
    QWidget *screenArea() const { return m_screenArea; }
    // The phone's screen holding `widget`: the screen area of its UIWindow, else its window.
    static QWidget *screenAreaOf(QWidget *widget);

    // The time shown in the status bar: hours and minutes in the locale's short form.
    QString statusBarText() const;
    static QString statusBarTextAt(QTime now, const QLocale &locale);
    // Whether the status bar clock waits for the next minute (only while the bar is on screen).
    bool isClockRunning() const { return m_clock.isActive(); }
    // Milliseconds from `now` to the start of the next minute, at least 1.
    static int msecsToNextMinute(QTime now);

signals:
    // The device pixels of a point changed while the size in points did not: the window reached
    // a screen of another density.
    void pixelRatioChanged();

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void layoutContent();
    void updateClock();
    float statusBarHeight() const;
    void notePixelRatio();

    QWidget *m_screenArea;
    QWidget *m_contentArea;
    QPointer<UIView> m_contentView;
    QTimer m_clock;
    qreal m_pixelRatio = 0.0;  // the device pixel ratio the screens were last laid out at
};
