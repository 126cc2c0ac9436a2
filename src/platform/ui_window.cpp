#include "ui_window.h"

#include <QEvent>
#include <QLinearGradient>
#include <QPainter>
#include <QRegularExpression>
#include <QScreen>
#include <algorithm>

#include "ui_hardware.h"

UIWindow::UIWindow()
    : UIView(CGRect{CGPointZero, kPhoneScreen}),
      m_screenArea(new QWidget(this)),
      m_contentArea(new QWidget(m_screenArea)) {
    setWindowTitle(QStringLiteral("Zizarir"));
    m_screenArea->resize(size());
    // The frame sets the first size only; where the window appears is the window manager's
    // choice.
    setAttribute(Qt::WA_Moved, false);
    m_clock.setSingleShot(true);
    m_clock.setTimerType(Qt::PreciseTimer);
    connect(&m_clock, &QTimer::timeout, this, &UIWindow::updateClock);
    connect(UIHardware::instance(), &UIHardware::statusBarHeightChanged, this, [this] {
        layoutContent();
        updateClock();
    });
    layoutContent();
}

void UIWindow::setContentView(UIView *view) {
    if (m_contentView && m_contentView != view) m_contentView->hide();
    m_contentView = view;
    if (!view) return;
    view->setParent(m_contentArea);
    view->setFrame(
        CGRectMake(0.0f, 0.0f, float(m_contentArea->width()), float(m_contentArea->height())));
    view->show();
}

void UIWindow::orderFront(QObject *) {
    show();
    raise();
}

void UIWindow::makeKey(QObject *) {
    activateWindow();
}

void UIWindow::_setHidden(bool hidden) {
    setVisible(!hidden);
}

void UIWindow::showFullScreenFilled() {
    // The screen's whole area as well: without a window manager nobody acts on the full-screen
    // state.
    if (const QScreen *screen = this->screen()) setGeometry(screen->geometry());
    showFullScreen();
    raise();
}

QWidget *UIWindow::screenAreaOf(QWidget *widget) {
    for (QWidget *ancestor = widget; ancestor; ancestor = ancestor->parentWidget()) {
        if (auto *window = qobject_cast<UIWindow *>(ancestor)) return window->screenArea();
    }
    return widget ? widget->window() : nullptr;
}

void UIWindow::resizeEvent(QResizeEvent *event) {
    UIView::resizeEvent(event);
    m_screenArea->resize(size());
    layoutContent();
    // A new size lays the screens out anew, at the ratio of the moment.
    m_pixelRatio = devicePixelRatioF();
    UIHardware::setScreenSize(CGSizeMake(float(width()), float(height())));
}

// The window's screen changes before its scale is settled, and before the resize that may
// follow: the ratio is looked at once those events are handled.
bool UIWindow::event(QEvent *event) {
    if (event->type() == QEvent::ScreenChangeInternal) {
        QMetaObject::invokeMethod(this, &UIWindow::notePixelRatio, Qt::QueuedConnection);
    }
    return UIView::event(event);
}

void UIWindow::notePixelRatio() {
    const qreal ratio = devicePixelRatioF();
    if (ratio == m_pixelRatio) return;
    m_pixelRatio = ratio;
    emit pixelRatioChanged();
}

QString UIWindow::statusBarText() const {
    return statusBarTextAt(QTime::currentTime(), QLocale());
}

// Some locales' short form has seconds; the bar changes once a minute, so they are left out.
QString UIWindow::statusBarTextAt(QTime now, const QLocale &locale) {
    QString format = locale.timeFormat(QLocale::ShortFormat);
    // The separator goes with the seconds: "h:mm:ss AP" becomes "h:mm AP".
    format.remove(QRegularExpression(QStringLiteral("[:.]ss?")));
    return locale.toString(now, format);
}

int UIWindow::msecsToNextMinute(QTime now) {
    // At 10:15:42.250 this is 42250, leaving 17750 ms. Exactly on the minute the wait is the full
    // 60000.
    const int intoMinute = now.second() * 1000 + now.msec();
    return 60 * 1000 - intoMinute;
}

float UIWindow::statusBarHeight() const {
    return UIHardware::statusBarHeight();
}

// The content view fills the screen below the status bar.
void UIWindow::layoutContent() {
    const int bar = int(statusBarHeight());
    m_contentArea->setGeometry(0, bar, width(), std::max(0, height() - bar));
    if (m_contentView) {
        m_contentView->setFrame(
            CGRectMake(0.0f, 0.0f, float(m_contentArea->width()), float(m_contentArea->height())));
    }
    update();
}

// Repaints the bar and waits for the next minute; the clock runs only while the bar is seen.
void UIWindow::updateClock() {
    if (!isVisible() || statusBarHeight() <= 0.0f) {
        m_clock.stop();
        return;
    }
    update(QRect(m_screenArea->pos(), QSize(m_screenArea->width(), int(statusBarHeight()))));
    m_clock.start(msecsToNextMinute(QTime::currentTime()));
}

void UIWindow::showEvent(QShowEvent *event) {
    UIView::showEvent(event);
    updateClock();
}

void UIWindow::hideEvent(QHideEvent *event) {
    UIView::hideEvent(event);
    m_clock.stop();
}

void UIWindow::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    const float bar = statusBarHeight();
    if (bar <= 0.0f) return;
    const QRectF barRect(m_screenArea->pos(), QSizeF(m_screenArea->width(), bar));
    QLinearGradient shade(barRect.topLeft(), barRect.bottomLeft());
    shade.setColorAt(0.0, QColor(0x4a, 0x4a, 0x4a));
    shade.setColorAt(1.0, QColor(0x12, 0x12, 0x12));
    painter.fillRect(barRect, shade);
    QFont font = painter.font();
    font.setPixelSize(13);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(barRect, Qt::AlignCenter, statusBarText());
}
