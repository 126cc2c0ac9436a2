#pragma once
// Shows one view at a time and animates the switch to another. Styles: 0 none, 1 push towards
// the left, 2 push towards the right, 3 push upwards, 7 push downwards, 5 cross-fade.
//
// A push moves the two views themselves, and each frame draws them again where they are (see
// Cover in the .cpp): a drawing of the view from the pixels it keeps, which costs the window
// system one copy of the area. From the moment a switch starts the new view takes every touch
// in this view's area, also where it has not slid in yet.

#include <QElapsedTimer>
#include <QPixmap>
#include <QPointer>
#include <QTimer>

#include "ui_view.h"

class QPointerEvent;

class UITransitionView : public UIView {
    Q_OBJECT
public:
    static constexpr int kDurationMs = 300;
    // How far into its course a switch is already in its first frame, so that the first frame
    // shown after a switch starts has visibly moved.
    static constexpr int kFirstFrameMs = 16;
    static constexpr qreal kMaxFramesPerSecond = 60.0;

    explicit UITransitionView(CGRect frame, QWidget *parent = nullptr);

    void transitionToView(int style, UIView *view);
    bool containsView(const UIView *view) const { return view && m_current == view; }
    UIView *currentView() const { return m_current; }
    bool isAnimating() const { return m_frames.isActive(); }

signals:
    // Emitted after the first frame of a transition has been drawn (and at once for style 0).
    void transitionStarted();
    void transitionFinished();

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool event(QEvent *event) override;

private:
    class Cover;
    int frameIntervalMs() const;
    void advance();
    void step(double progress);
    void finish();
    QPoint slideOffset(double progress) const;
    bool forwardInput(QPointerEvent *event);

    QPointer<UIView> m_current;
    QPointer<UIView> m_leaving;  // the view sliding out, until the slide ends
    bool m_leavingWasTransparent = false;
    Cover *m_cover;
    QTimer m_frames;        // a frame at each tick while a switch runs
    QElapsedTimer m_clock;  // since the switch started
    int m_style = 0;
    QPointer<QWidget> m_inputTarget;  // where a touch that landed beside the new view goes
};
