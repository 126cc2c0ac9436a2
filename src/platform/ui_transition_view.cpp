#include "ui_transition_view.h"

#include <QCoreApplication>
#include <QEasingCurve>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QTouchEvent>
#include <QtMath>
#include <algorithm>

// A layer above both views while they switch. The cross-fade draws the outgoing view once into
// its pixmap and fades that away above the new view, so it costs one grab and then only
// compositing. A push leaves it empty: with a see-through widget above them, the moving views
// are drawn again where they are each frame, into the window's shared image, rather than
// scrolled by the window system, which on X copies the moved area twice a frame inside the
// server (in a pixmap, then to the window), a rightward copy by its slowest routine.
class UITransitionView::Cover : public QWidget {
public:
    explicit Cover(QWidget *parent) : QWidget(parent) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        hide();
    }
    QPixmap pixmap;
    double opacity = 1.0;

protected:
    void paintEvent(QPaintEvent *) override {
        if (pixmap.isNull()) return;
        QPainter painter(this);
        painter.setOpacity(opacity);
        painter.drawPixmap(0, 0, pixmap);
    }
};

UITransitionView::UITransitionView(CGRect frame, QWidget *parent)
    : UIView(frame, parent), m_cover(new Cover(this)) {
    setAttribute(Qt::WA_AcceptTouchEvents);
    m_frames.setTimerType(Qt::PreciseTimer);
    connect(&m_frames, &QTimer::timeout, this, [this] { advance(); });
}

// One frame a refresh of the screen, and no more than 60 a second.
int UITransitionView::frameIntervalMs() const {
    const qreal refresh = screen() ? screen()->refreshRate() : 0.0;
    return qCeil(1000.0 / std::clamp(refresh, 1.0, kMaxFramesPerSecond));
}

void UITransitionView::advance() {
    const qint64 at = kFirstFrameMs + m_clock.elapsed();
    if (at < kDurationMs) {
        step(QEasingCurve(QEasingCurve::OutCubic).valueForProgress(double(at) / kDurationMs));
        return;
    }
    m_frames.stop();
    step(1.0);
    finish();
}

void UITransitionView::transitionToView(int style, UIView *view) {
    if (!view) return;
    if (isAnimating()) {
        m_frames.stop();
        finish();
    }
    UIView *old = m_current;
    m_style = style;
    const bool animated = style != 0 && old && old != view && isVisible();
    const bool fade = animated && style == 5;
    if (fade) m_cover->pixmap = old->grab();
    if (old && old != view && !(animated && !fade)) old->hide();
    if (view->parentWidget() != this) view->setParent(this);
    m_current = view;
    view->move(0, 0);
    view->raise();
    view->show();
    if (!animated) {
        emit transitionStarted();
        emit transitionFinished();
        return;
    }
    if (!fade) {
        // The old view slides out as it is; touches on it go to the new view.
        m_leaving = old;
        m_leavingWasTransparent = old->testAttribute(Qt::WA_TransparentForMouseEvents);
        old->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    m_cover->setGeometry(rect());
    m_cover->raise();  // above both views: the old one fades out there, or the pushed ones
    m_cover->show();   // are drawn again rather than scrolled
    m_clock.start();
    m_frames.start(frameIntervalMs());
    advance();
    QTimer::singleShot(0, this, [this] { emit transitionStarted(); });
}

QPoint UITransitionView::slideOffset(double progress) const {
    const double w = width(), h = height();
    // Where the incoming view starts, relative to its final place; the old view moves with it.
    QPointF from;
    switch (m_style) {
        case 1:
            from = {w, 0};
            break;
        case 2:
            from = {-w, 0};
            break;
        case 3:
            from = {0, h};
            break;
        case 7:
            from = {0, -h};
            break;
        default:
            break;
    }
    return (from * (1.0 - progress)).toPoint();
}

void UITransitionView::step(double progress) {
    if (!m_current) return;
    if (m_style == 5) {
        m_cover->opacity = 1.0 - progress;
        m_cover->update();
        return;
    }
    const QPoint incoming = slideOffset(progress);
    const QPoint from = slideOffset(0.0);
    // The old view first, so that the new one's move uncovers nothing of the old one.
    if (m_leaving) m_leaving->move(incoming - from);
    m_current->move(incoming);
    // The new view in place is drawn once, in the frame that takes the layer away.
    if (incoming.isNull()) m_cover->hide();
}

void UITransitionView::finish() {
    m_cover->hide();
    m_cover->pixmap = QPixmap();
    if (m_leaving) {
        m_leaving->hide();
        m_leaving->setAttribute(Qt::WA_TransparentForMouseEvents, m_leavingWasTransparent);
        m_leaving->move(0, 0);
        m_leaving = nullptr;
    }
    if (m_current) m_current->move(0, 0);
    emit transitionFinished();
}

void UITransitionView::resizeEvent(QResizeEvent *event) {
    UIView::resizeEvent(event);
    m_cover->setGeometry(rect());
}

bool UITransitionView::event(QEvent *event) {
    if (event->isPointerEvent() && forwardInput(static_cast<QPointerEvent *>(event))) return true;
    return UIView::event(event);
}

// A touch that lands here, beside the sliding new view, belongs to the new view: from its press
// to its release it is passed on to the view under it, as if the new view were in place.
bool UITransitionView::forwardInput(QPointerEvent *event) {
    const bool begins = event->type() == QEvent::MouseButtonPress ||
                        event->type() == QEvent::MouseButtonDblClick ||
                        event->type() == QEvent::TouchBegin;
    if (begins && m_leaving && m_current && event->pointCount() > 0) {
        const QPointF global = event->points().first().globalPosition();
        QWidget *child = m_current->childAt(m_current->mapFromGlobal(global).toPoint());
        m_inputTarget = child ? child : static_cast<QWidget *>(m_current);
    }
    if (!m_inputTarget) return false;
    QWidget *target = m_inputTarget;
    switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::MouseButtonRelease: {
            auto *mouse = static_cast<QMouseEvent *>(event);
            const bool ends =
                event->type() == QEvent::MouseButtonRelease && mouse->buttons() == Qt::NoButton;
            if (ends) m_inputTarget = nullptr;
            QMouseEvent forwarded(event->type(), target->mapFromGlobal(mouse->globalPosition()),
                                  mouse->scenePosition(), mouse->globalPosition(), mouse->button(),
                                  mouse->buttons(), mouse->modifiers(), mouse->pointingDevice());
            QCoreApplication::sendEvent(target, &forwarded);
            return true;
        }
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::TouchCancel: {
            auto *touch = static_cast<QTouchEvent *>(event);
            if (event->type() == QEvent::TouchEnd || event->type() == QEvent::TouchCancel) {
                m_inputTarget = nullptr;
            }
            QList<QEventPoint> points;
            for (const QEventPoint &point : touch->points()) {
                points.append(QEventPoint(point.id(), point.state(), point.scenePosition(),
                                          point.globalPosition()));
            }
            QTouchEvent forwarded(event->type(), touch->pointingDevice(), touch->modifiers(),
                                  points);
            QCoreApplication::sendEvent(target, &forwarded);
            event->accept();
            return true;
        }
        default:
            return false;
    }
}
