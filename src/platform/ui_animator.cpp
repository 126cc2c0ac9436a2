/*
 * Animates an image view between two affine transforms. Starting an animation stops its rivals,
 * gives the target its end transform at once, and then overlays interpolated presentation
 * transforms until it stops. Stopping clears the overlay, so the view is left showing its real
 * transform.
 */
#include "ui_animator.h"

#include <cmath>
#include <numbers>

#include "ui_image_view.h"

namespace {

struct Parts {
    double scale, angle, tx, ty;
};

// Scale and angle come from a and b alone, so the interpolated steps scale both axes equally.
Parts Decompose(CGAffineTransform t) {
    return {std::hypot(double(t.a), double(t.b)), std::atan2(double(t.b), double(t.a)), t.tx, t.ty};
}

}  // namespace

CGAffineTransform InterpolateTransform(CGAffineTransform from, CGAffineTransform to,
                                       double progress) {
    if (progress <= 0.0) return from;
    if (progress >= 1.0) return to;
    const Parts a = Decompose(from), b = Decompose(to);
    // From 170 to -170 degrees the difference of -340 becomes +20, so halfway shows 180.
    const double turn = std::remainder(b.angle - a.angle, 2.0 * std::numbers::pi);
    const auto mix = [progress](double x, double y) { return x + (y - x) * progress; };
    const double scale = mix(a.scale, b.scale);
    const double angle = a.angle + turn * progress;
    return {float(scale * std::cos(angle)),  float(scale * std::sin(angle)),
            float(-scale * std::sin(angle)), float(scale * std::cos(angle)),
            float(mix(a.tx, b.tx)),          float(mix(a.ty, b.ty))};
}

UITransformAnimation::UITransformAnimation(UIImageView *target)
    : QVariantAnimation(target), m_target(target) {
    setStartValue(0.0);
    setEndValue(1.0);
}

void UITransformAnimation::run(double seconds) {
    if (!m_target) return;
    // Rivals must stop before this one starts, because stopping clears the presentation transform
    // they share.
    for (auto *other : m_target->findChildren<UITransformAnimation *>(Qt::FindDirectChildrenOnly)) {
        if (other != this) other->stop();
    }
    m_target->setTransform(m_end);
    setDuration(std::max(1, int(std::lround(seconds * 1000.0))));
    start(QAbstractAnimation::DeleteWhenStopped);
}

void UITransformAnimation::updateCurrentValue(const QVariant &value) {
    // Outside the running state no stop would follow to clear the overlay.
    if (!m_target || state() != Running) return;
    m_target->setPresentationTransform(InterpolateTransform(m_start, m_end, value.toDouble()));
}

void UITransformAnimation::updateState(State newState, State oldState) {
    QVariantAnimation::updateState(newState, oldState);
    if (newState == Stopped && m_target) m_target->setPresentationTransform(std::nullopt);
}

void UIAnimator::addAnimationWithDurationStart(UITransformAnimation *animation, double seconds,
                                               bool start) {
    if (start) animation->run(seconds);
}
