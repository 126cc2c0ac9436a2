#pragma once
// The phone's screen as a desktop window: 320 x 480 points, the 20-point status bar with the
// time across the top while the device shows it, and one content view below it. Shown full
// screen, the window is black and the phone's screen sits in its centre.

#include <QLocale>
#include <QPointer>
#include <QTime>
#include <QTimer>

#include "ui_view.h"

class UIWindow : public UIView {
    Q_OBJECT
public:
    // `contentRect` is where the content view goes, in the coordinates below the status bar.
    explicit UIWindow(CGRect contentRect);

    void setContentView(UIView *view);

    // The sender is not used; the calls mirror the toolkit's.
    void orderFront(QObject *sender);
    void makeKey(QObject *sender);
    void _setHidden(bool hidden);
    // Fills the screen the window is on, the phone's screen centred on black.
    void showFullScreenCentred();

    // The 320 x 480 point area of the phone's screen: the window itself, or its centre when
    // full screen. Window coordinates of touches and sheets are taken in it.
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

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void layoutContent();
    void updateClock();
    float statusBarHeight() const;

    CGRect m_contentRect;
    QWidget *m_screenArea;
    QWidget *m_contentArea;
    QPointer<UIView> m_contentView;
    QTimer m_clock;
};
