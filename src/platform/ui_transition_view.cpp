#include "ui_transition_view.h"

#include <QPainter>
#include <QTimer>

// The outgoing view is not moved: it is drawn once into a pixmap that this overlay slides or
// fades away, so a transition costs one grab and then only compositing.
class UITransitionView::Snapshot : public QWidget {
public:
    explicit Snapshot(QWidget *parent) : QWidget(parent) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        hide();
    }
    QPixmap pixmap;
    QPointF offset;
    double opacity = 1.0;

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter painter(this);
        painter.setOpacity(opacity);
        painter.drawPixmap(offset, pixmap);
    }
};

UITransitionView::UITransitionView(CGRect frame, QWidget *parent)
    : UIView(frame, parent), m_snapshot(new Snapshot(this)) {
    m_animation.setStartValue(0.0);
    m_animation.setEndValue(1.0);
    m_animation.setDuration(kDurationMs);
    m_animation.setEasingCurve(QEasingCurve::OutCubic);
    connect(&m_animation, &QVariantAnimation::valueChanged, this,
            [this](const QVariant &value) { step(value.toDouble()); });
    connect(&m_animation, &QVariantAnimation::finished, this, [this] { finish(); });
}

void UITransitionView::transitionToView(int style, UIView *view) {
    if (!view) return;
    if (isAnimating()) {
        m_animation.stop();
        finish();
    }
    UIView *old = m_current;
    m_style = style;
    const bool animated = style != 0 && old && old != view && isVisible();
    if (animated) {
        m_snapshot->pixmap = old->grab();
        m_snapshot->setGeometry(rect());
    }
    if (old && old != view) old->hide();
    if (view->parentWidget() != this) view->setParent(this);
    m_current = view;
    view->show();
    if (!animated) {
        view->move(0, 0);
        emit transitionStarted();
        emit transitionFinished();
        return;
    }
    step(0.0);
    if (m_style == 5) {
        m_snapshot->raise();  // the old page fades out above the new one
    } else {
        view->raise();
    }
    m_snapshot->show();
    m_animation.start();
    QTimer::singleShot(0, this, [this] { emit transitionStarted(); });
}

QPointF UITransitionView::slideOffset(double progress, bool incoming) const {
    const double w = width(), h = height();
    // Where the incoming view starts, relative to its final place; the old view moves with it.
    QPointF from;
    switch (m_style) {
        case 1: from = {w, 0}; break;
        case 2: from = {-w, 0}; break;
        case 3: from = {0, h}; break;
        case 7: from = {0, -h}; break;
        default: break;
    }
    const QPointF incomingPos = from * (1.0 - progress);
    return incoming ? incomingPos : incomingPos - from;
}

void UITransitionView::step(double progress) {
    if (!m_current) return;
    if (m_style == 5) {
        m_current->move(0, 0);
        m_snapshot->opacity = 1.0 - progress;
    } else {
        m_current->move(slideOffset(progress, true).toPoint());
        m_snapshot->offset = slideOffset(progress, false);
    }
    m_snapshot->update();
}

void UITransitionView::finish() {
    m_snapshot->hide();
    m_snapshot->pixmap = QPixmap();
    if (m_current) m_current->move(0, 0);
    emit transitionFinished();
}

void UITransitionView::resizeEvent(QResizeEvent *event) {
    UIView::resizeEvent(event);
    m_snapshot->setGeometry(rect());
}
