#pragma once
// A scrolling view: its subviews are its content, placed in content coordinates, and the part
// of the content at `offset` shows through the scroller's frame. One finger drags the content;
// let go, it glides and slows down by the deceleration factor; past an edge it rubber-bands as
// far as that edge allows and springs back. A timer runs only while the content moves.
// Edges are numbered 0 top, 1 left, 2 bottom, 3 right.

#include <QElapsedTimer>
#include <QTimer>

#include "gs_event.h"
#include "ui_view.h"

class UIScroller;

class UIScrollerTapDelegate {
public:
    virtual ~UIScrollerTapDelegate() = default;
    // A touch that went down and up without moving; `count` 2 for a double tap.
    virtual void viewHandleTapWithCountEvent(UIScroller *view, int count, const GSEvent &event) = 0;
};

class UIScroller : public UIView, public GSEventResponder {
    Q_OBJECT
public:
    // The largest factor: a glide at it still comes to rest, never runs on for ever.
    static constexpr float kMaxDecelerationFactor = 0.9995f;

    explicit UIScroller(CGRect frame, QWidget *parent = nullptr);

    // Places `view` in the content, above the content already there.
    void addSubview(QWidget *view);
    CGSize contentSize() const { return m_contentSize; }
    // With adjustForContentSizeChange on, the offset is brought back inside the new content.
    void setContentSize(CGSize size);
    CGPoint offset() const { return m_offset; }
    // Shows the content at exactly `offset` and stops any glide. An offset outside the content
    // springs back to its edge, as after a drag past it.
    void setOffset(CGPoint offset);
    // Scrolls just far enough to bring `rect` into view, never past the content's edges.
    void scrollRectToVisible(CGRect rect);

    void setScrollingEnabled(bool enabled) { m_scrollingEnabled = enabled; }
    void setShowScrollerIndicators(bool show);
    // Shows the indicators for a moment.
    void displayScrollerIndicators();
    void setAdjustForContentSizeChange(bool adjust) { m_adjustForContentSizeChange = adjust; }
    void setRubberBandForEdges(float distance, int edge);
    float rubberBand(int edge) const;
    void setAllowsRubberBanding(bool allows) { m_allowsRubberBanding = allows; }
    bool allowsRubberBanding() const { return m_allowsRubberBanding; }
    // Rubber-bands along an axis also when the content does not fill the frame along it.
    void setAllowsFourWayRubberBanding(bool allows) { m_allowsFourWayRubberBanding = allows; }
    bool allowsFourWayRubberBanding() const { return m_allowsFourWayRubberBanding; }
    // The glide speed is multiplied by the factor once per 1/60 s; kept within 0 and
    // kMaxDecelerationFactor.
    void setScrollDecelerationFactor(float factor);
    float scrollDecelerationFactor() const { return m_decelerationFactor; }
    void setTapDelegate(UIScrollerTapDelegate *delegate) { m_tapDelegate = delegate; }
    // Gliding or springing back.
    bool isMoving() const { return m_ticker.isActive(); }
    bool indicatorsShown() const;

    // The touch being dragged was taken for something else: it ends here, without a glide,
    // and the indicators fade as after a drag.
    void abandonTouch();

    void mouseDown(const GSEvent &event) override;
    void mouseDragged(const GSEvent &event) override;
    void mouseUp(const GSEvent &event) override;

signals:
    // A glide or a spring-back has ended.
    void cameToRest();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    class Indicators;
    struct Sample {
        qint64 ms;
        CGPoint location;
    };

    float maxOffset(int axis) const;
    bool canBand(int axis) const;
    float edgeBand(int axis, bool farEdge) const;
    float dragged(int axis, float raw) const;
    void tick();
    bool tickAxis(int axis, float seconds);
    void place(CGPoint offset);
    void stopMotion();
    bool isOutside(CGPoint offset) const;
    void startMotion();
    void showIndicators();
    void tap(const GSEvent &event);

    QWidget *m_content;
    Indicators *m_indicators;
    GSEventFeed m_feed;
    CGSize m_contentSize;
    CGPoint m_offset;
    bool m_scrollingEnabled = true;
    bool m_showIndicators = false;
    bool m_adjustForContentSizeChange = false;
    bool m_allowsRubberBanding = false;
    bool m_allowsFourWayRubberBanding = false;
    float m_bands[4] = {0, 0, 0, 0};
    float m_decelerationFactor = 0.95f;
    UIScrollerTapDelegate *m_tapDelegate = nullptr;

    // The touch being dragged.
    bool m_dragging = false;
    bool m_moved = false;
    CGPoint m_anchorLocation;
    CGPoint m_anchorOffset;
    QList<Sample> m_samples;
    QElapsedTimer m_clock;

    // The glide.
    QTimer m_ticker;
    qint64 m_lastTickMs = 0;
    float m_velocity[2] = {0, 0};
    QTimer m_hideIndicators;

    qint64 m_lastTapMs = -1;
    CGPoint m_lastTapLocation;
    int m_tapCount = 0;
};
