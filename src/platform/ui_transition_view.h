#pragma once
// Shows one view at a time and animates the switch to another. Styles: 0 none, 1 push towards
// the left, 2 push towards the right, 3 push upwards, 7 push downwards, 5 cross-fade.

#include <QPixmap>
#include <QPointer>
#include <QVariantAnimation>

#include "ui_view.h"

class UITransitionView : public UIView {
    Q_OBJECT
public:
    static constexpr int kDurationMs = 300;

    explicit UITransitionView(CGRect frame, QWidget *parent = nullptr);

    void transitionToView(int style, UIView *view);
    bool containsView(const UIView *view) const { return view && m_current == view; }
    UIView *currentView() const { return m_current; }
    bool isAnimating() const { return m_animation.state() == QAbstractAnimation::Running; }

signals:
    // Emitted after the first frame of a transition has been drawn (and at once for style 0).
    void transitionStarted();
    void transitionFinished();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    class Snapshot;
    void step(double progress);
    void finish();
    QPointF slideOffset(double progress, bool incoming) const;

    QPointer<UIView> m_current;
    Snapshot *m_snapshot;
    QVariantAnimation m_animation;
    int m_style = 0;
};
