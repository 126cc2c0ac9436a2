/*
 * Moves a content widget behind the view according to one offset, which grows as the content goes
 * up or left. Touch events drag the offset from an anchor, and on release the recent samples give
 * a velocity that a timer carries on, axis by axis, until both axes rest inside the content. Past
 * an edge the movement is slowed and then sprung back. Drags, ticks and setOffset end in place,
 * which stores the offset unclamped and moves the widget. stopMotion ends a glide and signals that
 * the content came to rest.
 */
#include "ui_scroller.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

namespace {

constexpr int kFrameMs = 16;
// The per-frame factors are raised to the number of such frames that really passed, so one late
// tick slows a glide as much as several prompt ones.
constexpr float kFramesPerSecond = 60.0f;
constexpr float kTapSlop = 6.0f;  // points a tap may wander
constexpr qint64 kDoubleTapMs = 350;
constexpr qint64 kVelocityWindowMs = 100;  // the drag's last moments give the glide's speed
constexpr float kRestSpeed = 10.0f;        // points per second below which a glide stops
constexpr float kMaxGlideSpeed = 6000.0f;  // points per second
constexpr float kBandDrag = 0.7f;          // per-frame slowdown of a glide past an edge
constexpr float kSpringBack = 0.8f;        // per-frame share of the overshoot that remains
constexpr int kIndicatorLingerMs = 600;
constexpr float kIndicatorWidth = 3.0f;

// Axis 0 is x and width, axis 1 is y and height; with these helpers one loop serves both
// directions.
float Axis(CGPoint p, int axis) {
    return axis == 0 ? p.x : p.y;
}
float Axis(CGSize s, int axis) {
    return axis == 0 ? s.width : s.height;
}
void SetAxis(CGPoint &p, int axis, float v) {
    (axis == 0 ? p.x : p.y) = v;
}

}  // namespace

// Thin bars along the right and bottom edges telling where the shown part lies in the content.
class UIScroller::Indicators : public QWidget {
public:
    explicit Indicators(UIScroller *scroller) : QWidget(scroller), m_scroller(scroller) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        hide();
    }

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(QColor(255, 255, 255, 140), 1.0));
        painter.setBrush(QColor(0, 0, 0, 140));
        const CGSize content = m_scroller->contentSize();
        const CGPoint offset = m_scroller->offset();
        for (int axis = 0; axis < 2; ++axis) {
            const float view = float(axis == 0 ? width() : height());
            const float length = Axis(content, axis);
            if (length <= view) continue;
            // A view of 460 on content of 920 gives a bar of 230; at offset 230 travel is 0.5 and
            // the bar starts at 113.5. The bar stays at least 6 long, and travel is clamped
            // because the offset may lie past an edge.
            const float bar = std::max(view * view / length, 2 * kIndicatorWidth);
            const float travel = std::clamp(Axis(offset, axis) / (length - view), 0.0f, 1.0f);
            const float start = travel * (view - bar - kIndicatorWidth);
            const float across = float(axis == 0 ? height() : width()) - kIndicatorWidth - 1;
            const QRectF rect = axis == 0 ? QRectF(start, across, bar, kIndicatorWidth)
                                          : QRectF(across, start, kIndicatorWidth, bar);
            painter.drawRoundedRect(rect, kIndicatorWidth / 2, kIndicatorWidth / 2);
        }
    }

private:
    UIScroller *m_scroller;
};

UIScroller::UIScroller(CGRect frame, QWidget *parent)
    : UIView(frame, parent),
      m_content(new QWidget(this)),
      m_indicators(new Indicators(this)),
      m_feed(this, this) {
    setAutoFillBackground(true);
    QPalette black = palette();
    black.setColor(QPalette::Window, Qt::black);
    setPalette(black);
    m_content->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_clock.start();
    m_ticker.setTimerType(Qt::PreciseTimer);
    m_ticker.setInterval(kFrameMs);
    connect(&m_ticker, &QTimer::timeout, this, [this] { tick(); });
    m_hideIndicators.setSingleShot(true);
    connect(&m_hideIndicators, &QTimer::timeout, m_indicators, &QWidget::hide);
    place(m_offset);
}

void UIScroller::addSubview(QWidget *view) {
    view->setParent(m_content);
    view->setAttribute(Qt::WA_TransparentForMouseEvents);
    view->raise();
    view->show();
}

void UIScroller::setContentSize(CGSize size) {
    m_contentSize = size;
    CGPoint offset = m_offset;
    if (m_adjustForContentSizeChange) {
        for (int axis = 0; axis < 2; ++axis) {
            SetAxis(offset, axis, std::clamp(Axis(offset, axis), 0.0f, maxOffset(axis)));
        }
    }
    place(offset);
}

void UIScroller::setOffset(CGPoint offset) {
    // Ends a running glide first, or its next tick would carry on from the new offset. cameToRest
    // is then sent while m_offset is still the old one.
    stopMotion();
    place(offset);
    // With no velocity the ticks go straight to the spring back: -50 becomes -40 after one frame,
    // then -32.
    if (isOutside(offset)) startMotion();
}

bool UIScroller::isOutside(CGPoint offset) const {
    for (int axis = 0; axis < 2; ++axis) {
        if (Axis(offset, axis) < 0.0f || Axis(offset, axis) > maxOffset(axis)) return true;
    }
    return false;
}

void UIScroller::startMotion() {
    m_lastTickMs = m_clock.elapsed();
    m_ticker.start();
}

void UIScroller::scrollRectToVisible(CGRect rect) {
    CGPoint offset = m_offset;
    for (int axis = 0; axis < 2; ++axis) {
        const float low = Axis(rect.origin, axis);
        const float high = low + Axis(rect.size, axis);
        float at = Axis(offset, axis);
        // The far edge is brought in first and the near edge last, so the near one wins for a rect
        // larger than the view: 100 to 700 in a view of 460 gives 240, then 100.
        if (high > at + Axis(frame().size, axis)) at = high - Axis(frame().size, axis);
        if (low < at) at = low;
        SetAxis(offset, axis, std::clamp(at, 0.0f, maxOffset(axis)));
    }
    setOffset(offset);
}

void UIScroller::setShowScrollerIndicators(bool show) {
    m_showIndicators = show;
    if (!show) m_indicators->hide();
}

void UIScroller::displayScrollerIndicators() {
    showIndicators();
    m_hideIndicators.start(kIndicatorLingerMs);
}

void UIScroller::setRubberBandForEdges(float distance, int edge) {
    if (edge >= 0 && edge < 4) m_bands[edge] = std::max(distance, 0.0f);
}

float UIScroller::rubberBand(int edge) const {
    return edge >= 0 && edge < 4 ? m_bands[edge] : 0;
}

void UIScroller::setScrollDecelerationFactor(float factor) {
    // NaN and values at or above 1 would glide for ever; they take the largest factor.
    m_decelerationFactor = factor >= 0.0f  ? std::min(factor, kMaxDecelerationFactor)
                           : factor < 0.0f ? 0.0f
                                           : kMaxDecelerationFactor;
}

float UIScroller::maxOffset(int axis) const {
    return std::max(0.0f, Axis(m_contentSize, axis) - Axis(frame().size, axis));
}

bool UIScroller::canBand(int axis) const {
    return m_allowsRubberBanding &&
           (Axis(m_contentSize, axis) > Axis(frame().size, axis) || m_allowsFourWayRubberBanding);
}

// Index order of the bands: 0 top, 1 left, 2 bottom, 3 right.
float UIScroller::edgeBand(int axis, bool farEdge) const {
    return m_bands[(farEdge ? 2 : 0) + (axis == 0 ? 1 : 0)];
}

// Where a drag that would put the offset at `raw` shows it: inside the content as it is,
// past an edge pulled back ever harder, approaching the edge's band.
float UIScroller::dragged(int axis, float raw) const {
    const float high = maxOffset(axis);
    if (raw >= 0.0f && raw <= high) return raw;
    const bool far = raw > high;
    const float edge = far ? high : 0.0f;
    const float band = canBand(axis) ? edgeBand(axis, far) : 0.0f;
    if (band <= 0.0f) return edge;
    const float excess = std::abs(raw - edge);
    // Follows half the finger's excess at first, then less: with a band of 100, an excess of 200
    // shows 50 and one of 600 shows 75.
    const float pulled = band * (1.0f - 1.0f / (1.0f + excess / (2.0f * band)));
    return far ? edge + pulled : edge - pulled;
}

void UIScroller::mouseDown(const GSEvent &event) {
    // m_dragging stays false here, so the drag and release that follow are ignored, taps included.
    if (!m_scrollingEnabled) return;
    stopMotion();
    m_dragging = true;
    m_moved = false;
    m_anchorLocation = event.location;
    m_anchorOffset = m_offset;
    m_samples = {{m_clock.elapsed(), event.location}};
}

void UIScroller::mouseDragged(const GSEvent &event) {
    if (!m_dragging) return;
    const float dx = event.location.x - m_anchorLocation.x;
    const float dy = event.location.y - m_anchorLocation.y;
    if (std::hypot(dx, dy) > kTapSlop) m_moved = true;
    if (!m_moved) return;
    place({dragged(0, m_anchorOffset.x - dx), dragged(1, m_anchorOffset.y - dy)});
    const qint64 now = m_clock.elapsed();
    m_samples.append({now, event.location});
    // Drops old samples until the second is within 100 ms, so the first may be a little older:
    // with samples at 0, 50, 120 and 200 ms, the one at 50 becomes the first.
    while (m_samples.size() > 2 && now - m_samples[1].ms > kVelocityWindowMs)
        m_samples.removeFirst();
    showIndicators();
}

void UIScroller::mouseUp(const GSEvent &event) {
    if (!m_dragging) return;
    m_dragging = false;
    if (!m_moved) {
        tap(event);
        return;
    }
    const Sample &first = m_samples.first();
    // Events that arrive together must not make an endless speed.
    const float span = float(std::max<qint64>(m_clock.elapsed() - first.ms, kFrameMs));
    for (int axis = 0; axis < 2; ++axis) {
        const bool scrolls = maxOffset(axis) > 0.0f || canBand(axis);
        const float moved = Axis(first.location, axis) - Axis(event.location, axis);
        // 60 points in 100 ms give 600 points per second, positive when the finger moved left or
        // up. Time held still before lifting is part of the span and lowers the speed.
        m_velocity[axis] =
            scrolls ? std::clamp(moved * 1000.0f / span, -kMaxGlideSpeed, kMaxGlideSpeed) : 0.0f;
    }
    // The ticker must run before this first tick: stopMotion sends cameToRest for a running ticker
    // only, and the tick ends the motion at once if nothing is left to move.
    startMotion();
    tick();
}

void UIScroller::abandonTouch() {
    if (!m_dragging) return;
    m_dragging = false;
    // A drag stopped the hide timer, and no stopMotion follows here to start it again.
    if (m_indicators->isVisible()) m_hideIndicators.start(kIndicatorLingerMs);
}

void UIScroller::tap(const GSEvent &event) {
    const qint64 now = m_clock.elapsed();
    const bool again = m_lastTapMs >= 0 && now - m_lastTapMs < kDoubleTapMs &&
                       std::hypot(event.location.x - m_lastTapLocation.x,
                                  event.location.y - m_lastTapLocation.y) < 4 * kTapSlop;
    m_tapCount = again ? m_tapCount + 1 : 1;
    m_lastTapMs = now;
    m_lastTapLocation = event.location;
    if (m_tapDelegate) m_tapDelegate->viewHandleTapWithCountEvent(this, m_tapCount, event);
}

void UIScroller::tick() {
    const qint64 now = m_clock.elapsed();
    const float seconds = std::min(float(now - m_lastTickMs), 100.0f) / 1000.0f;
    m_lastTickMs = now;
    // Both axes are stepped before the test; joining the two calls with || would skip y while x
    // moves.
    const bool xMoving = tickAxis(0, seconds);
    const bool yMoving = tickAxis(1, seconds);
    if (!xMoving && !yMoving) stopMotion();
}

// One step of the glide along an axis; false once the axis rests inside the content.
bool UIScroller::tickAxis(int axis, float seconds) {
    const float frames = seconds * kFramesPerSecond;
    const float high = maxOffset(axis);
    float at = Axis(m_offset, axis);
    float &velocity = m_velocity[axis];
    const bool outside = at < 0.0f || at > high;
    if (!outside) {
        at += velocity * seconds;
        velocity *= std::pow(m_decelerationFactor, frames);
        // An axis that can't band stops dead at the edge; otherwise the crossing is kept and the
        // next tick takes the branch below.
        if ((at < 0.0f || at > high) && !canBand(axis)) {
            at = std::clamp(at, 0.0f, high);
            velocity = 0.0f;
        }
    } else {
        const bool far = at > high;
        const float edge = far ? high : 0.0f;
        const bool outward = far ? velocity > 0.0f : velocity < 0.0f;
        // Still gliding outward: the speed falls to 0.7 per frame and the offset stops at the
        // band's end. Inward or nearly spent speed is dropped and the spring takes over.
        if (outward && std::abs(velocity) > kRestSpeed) {
            velocity *= std::pow(kBandDrag, frames);
            at += velocity * seconds;
            const float band = edgeBand(axis, far);
            at = far ? std::min(at, edge + band) : std::max(at, edge - band);
        } else {
            velocity = 0.0f;
            at = edge + (at - edge) * std::pow(kSpringBack, frames);
            // The remainder shrinks by a share and would approach the edge without landing on it
            // soon; the snap lets the ticker stop.
            if (std::abs(at - edge) < 0.5f) at = edge;
        }
    }
    if (std::abs(velocity) < kRestSpeed) velocity = 0.0f;
    CGPoint offset = m_offset;
    SetAxis(offset, axis, at);
    place(offset);
    return velocity != 0.0f || at < 0.0f || at > high;
}

void UIScroller::stopMotion() {
    m_velocity[0] = m_velocity[1] = 0.0f;
    if (!m_ticker.isActive()) return;
    // Stopped before the signal, so a listener that calls setOffset finds no running motion and
    // can start a new one.
    m_ticker.stop();
    m_hideIndicators.start(kIndicatorLingerMs);
    emit cameToRest();
}

void UIScroller::place(CGPoint offset) {
    m_offset = offset;
    const CGSize view = frame().size;
    // Grown to cover the view past the far edge: content 1000 wide in a view of 460 at offset 600
    // gets 1060.
    const int width =
        int(std::ceil(std::max(m_contentSize.width, std::max(offset.x, 0.0f) + view.width)));
    const int height =
        int(std::ceil(std::max(m_contentSize.height, std::max(offset.y, 0.0f) + view.height)));
    m_content->setGeometry(-int(std::lround(offset.x)), -int(std::lround(offset.y)), width, height);
    if (m_indicators->isVisible()) m_indicators->update();
}

bool UIScroller::indicatorsShown() const {
    return m_indicators->isVisible();
}

void UIScroller::showIndicators() {
    if (!m_showIndicators) return;
    m_hideIndicators.stop();
    m_indicators->raise();
    m_indicators->show();
    m_indicators->update();
}

void UIScroller::resizeEvent(QResizeEvent *event) {
    UIView::resizeEvent(event);
    m_indicators->setGeometry(rect());
    place(m_offset);
}
