/*
 * Draws a half-transparent pill over the parent scroller and runs its show, hold and fade cycle.
 * `showNumber` sets the text and orientation, places the widget and starts `m_hold`; the timeout
 * starts `m_fade`, whose values drive `m_opacity` and a repaint until its end hides the widget.
 * `place` and `paintEvent` both measure with `pillSize`, so the widget's box and the drawn pill
 * agree.
 */
#include "page_number_label.h"

#include <QEvent>
#include <QFontMetrics>
#include <QPainter>

namespace {

constexpr int kTextPixelSize = 13;
constexpr int kPillHeight = 22;
constexpr int kPillPadding = 10;  // on each side of the text
constexpr int kEdgeMargin = 12;   // between the pill and the page's bottom edge

// The rotation of the page for each orientation, in degrees clockwise on screen.
constexpr int kRotationDegrees[4] = {0, 180, 90, -90};

QFont labelFont() {
    QFont font;
    font.setPixelSize(kTextPixelSize);
    font.setWeight(QFont::DemiBold);
    return font;
}

}  // namespace

PageNumberLabel::PageNumberLabel(QWidget *scroller) : QWidget(scroller) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFont(labelFont());
    hide();
    // A child gets no resize event when its parent changes size, so the parent's own events are
    // watched.
    scroller->installEventFilter(this);
    m_hold.setSingleShot(true);
    m_hold.setInterval(kShownMs);
    connect(&m_hold, &QTimer::timeout, this, [this] { m_fade.start(); });
    m_fade.setDuration(kFadeMs);
    m_fade.setStartValue(1.0);
    m_fade.setEndValue(0.0);
    connect(&m_fade, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_opacity = value.toReal();
        update();
    });
    // `finished` comes only when the fade runs to its end, not from `stop()`, so a number shown
    // during a fade is not hidden by the fade it interrupts.
    connect(&m_fade, &QVariantAnimation::finished, this, &QWidget::hide);
}

void PageNumberLabel::showNumber(int first, int last, int count, int orient) {
    m_text = last > first ? QStringLiteral("%1\u2013%2 / %3").arg(first).arg(last).arg(count)
                          : QStringLiteral("%1 / %2").arg(first).arg(count);
    // Keeps `m_orient` within 1 to 4, which `paintEvent` relies on when it indexes
    // `kRotationDegrees` with `m_orient - 1`.
    m_orient = orient >= 1 && orient <= 4 ? orient : 1;
    m_fade.stop();
    m_opacity = 1.0;
    place();
    raise();
    show();
    update();
    // Starting a running timer begins its interval anew, so a number that replaces another gets
    // the full hold.
    m_hold.start();
}

bool PageNumberLabel::eventFilter(QObject *watched, QEvent *event) {
    if (watched == parentWidget() && event->type() == QEvent::Resize) place();
    return false;
}

void PageNumberLabel::clear() {
    m_hold.stop();
    m_fade.stop();
    hide();
}

QSize PageNumberLabel::pillSize() const {
    return {QFontMetrics(font()).horizontalAdvance(m_text) + 2 * kPillPadding, kPillHeight};
}

// At the bottom centre as the reader sees the page: the screen's bottom, top, left or right
// edge for orientations 1, 2, 3 and 4.
void PageNumberLabel::place() {
    const QSize pill = pillSize();
    const QRect area = parentWidget()->rect();
    const bool upright = m_orient <= 2;
    // The widget itself is not rotated, only its painting: a 70 by 22 pill needs a 22 by 70 box in
    // orientations 3 and 4.
    const QSize box = upright ? pill : pill.transposed();
    const int fromEdge = kEdgeMargin;
    QPoint topLeft;
    switch (m_orient) {
        case 1:
            topLeft = {area.center().x() - box.width() / 2,
                       area.bottom() - fromEdge - box.height()};
            break;
        case 2:
            topLeft = {area.center().x() - box.width() / 2, fromEdge};
            break;
        case 3:
            topLeft = {fromEdge, area.center().y() - box.height() / 2};
            break;
        default:
            topLeft = {area.right() - fromEdge - box.width(), area.center().y() - box.height() / 2};
            break;
    }
    setGeometry(QRect(topLeft, box));
}

void PageNumberLabel::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(m_opacity);
    // With the origin at the widget's centre, the rotation turns the pill about its own middle and
    // the upright `rect` lands exactly in the transposed box.
    painter.translate(width() / 2.0, height() / 2.0);
    painter.rotate(kRotationDegrees[m_orient - 1]);
    const QSize pill = pillSize();
    const QRectF rect(-pill.width() / 2.0, -pill.height() / 2.0, pill.width(), pill.height());
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 0, 0, 160));
    painter.drawRoundedRect(rect, kPillHeight / 2.0, kPillHeight / 2.0);
    painter.setPen(Qt::white);
    painter.drawText(rect, Qt::AlignCenter, m_text);
}
