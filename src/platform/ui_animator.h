#pragma once
// Transform animations of image views: UITransformAnimation shows a view moving from a start
// to an end transform, turning, scaling and moving it evenly; UIAnimator runs animations.

#include <QPointer>
#include <QVariantAnimation>

#include "geometry.h"

class UIImageView;

// The transform a fraction `progress` of the way from `from` to `to`: scale, angle (the shorter
// way round) and translation each move evenly; the ends are returned exactly.
CGAffineTransform InterpolateTransform(CGAffineTransform from, CGAffineTransform to,
                                       double progress);

class UITransformAnimation : public QVariantAnimation {
    Q_OBJECT
public:
    // The animation belongs to its target; a started one deletes itself when it ends.
    explicit UITransformAnimation(UIImageView *target);

    void setStartTransform(CGAffineTransform transform) { m_start = transform; }
    void setEndTransform(CGAffineTransform transform) { m_end = transform; }
    // Stops every other transform animation of the same target, gives the target its end
    // transform at once, and shows the target moving there from the start transform.
    void run(double seconds);

protected:
    void updateCurrentValue(const QVariant &value) override;
    void updateState(State newState, State oldState) override;

private:
    QPointer<UIImageView> m_target;
    CGAffineTransform m_start;
    CGAffineTransform m_end;
};

class UIAnimator {
public:
    void addAnimationWithDurationStart(UITransformAnimation *animation, double seconds, bool start);
};
