/*
 * Paints a table row in two layers: the cell draws title, chevron and progress line, and a child
 * view draws the icon. The icon's placed rectangle sets where the title starts, and the title's
 * rectangle in turn sets the extent of the progress line. Nothing is cached, so a setter only
 * stores its value and asks for a repaint. The icon is centred by the row's height and has to be
 * placed again when the row is resized.
 */
#include "ui_image_and_text_table_cell.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

namespace {

constexpr float kDisclosureWidth = 8.0f;
constexpr float kDisclosureHeight = 13.0f;
constexpr float kDisclosureMargin = 12.0f;
constexpr qreal kProgressThickness = 3.0;
constexpr qreal kProgressBottom = 7.0;  // from the row's bottom edge

// Used for both measuring and painting, so the elided title fits the room it was measured for.
QFont titleFont() {
    QFont font;
    font.setPixelSize(UIImageAndTextTableCell::kTitlePixelSize);
    font.setBold(true);
    return font;
}

}  // namespace

// Draws the cell's image scaled smoothly into its rectangle, or whole inside it while the frame
// is reserved; placed by the cell from its frame.
class UIImageAndTextTableCell::IconView : public UIView {
public:
    explicit IconView(UIImageAndTextTableCell *cell)
        : UIView(CGRectMake(0.0f, 0.0f, 0.0f, 0.0f), cell), m_cell(cell) {
        // Presses on the icon fall through to the cell, so the whole row reacts alike.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

    void setFrame(CGRect frame) override {
        UIView::setFrame(frame);
        place();
    }

    // The frame's rectangle in the cell's own coordinates.
    QRectF placedRect() const {
        // In a row 60 high, a frame of (-10, 0, 40, 40) gives top 10 and a rectangle at (10, 10),
        // 40 wide and high.
        const CGRect f = frame();
        const float top = (float(m_cell->height()) - f.size.height) / 2.0f;
        return QRectF(kContentInset + f.origin.x, top + f.origin.y, f.size.width, f.size.height);
    }

    void place() { setGeometry(placedRect().toRect()); }

protected:
    void paintEvent(QPaintEvent *) override {
        const UIImage &image = m_cell->image();
        if (image.isNull()) return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        // Without reserved room the image is stretched to the view, whatever its proportions.
        if (!m_cell->m_imageFrameReserved) {
            painter.drawImage(QRectF(rect()), image.imageRef());
            return;
        }
        // A hairline round the picture, so that a white page shows its edges on a white row.
        const QRectF fitted = fittedRect(image);
        painter.drawImage(fitted, image.imageRef());
        painter.setPen(QPen(QColor(0, 0, 0, 40), 0));
        painter.drawRect(fitted);
    }

private:
    // The image's size in points, shrunk to fit the view, centred on whole device pixels so that
    // a picture made for this screen's pixels is drawn one to one.
    QRectF fittedRect(const UIImage &image) const {
        const QSizeF own(image.size().width, image.size().height);
        const QSizeF room(width(), height());
        // Pictures are never enlarged. One of 60 x 90 in a room of 40 x 40 becomes about 26.7 x
        // 40; its left edge of 6.67 is floored to 6.5 at a pixel ratio of 2.
        const QSizeF shown = own.width() <= room.width() && own.height() <= room.height()
                                 ? own
                                 : own.scaled(room, Qt::KeepAspectRatio);
        const qreal ratio = devicePixelRatioF();
        const qreal left = std::floor((room.width() - shown.width()) / 2.0 * ratio) / ratio;
        const qreal top = std::floor((room.height() - shown.height()) / 2.0 * ratio) / ratio;
        return QRectF(QPointF(left, top), shown);
    }

    UIImageAndTextTableCell *m_cell;
};

UIImageAndTextTableCell::UIImageAndTextTableCell() : m_iconView(new IconView(this)) {}

UIView *UIImageAndTextTableCell::iconImageView() const {
    return m_iconView;
}

void UIImageAndTextTableCell::setTitle(const QString &title) {
    m_title = title;
    update();
}

void UIImageAndTextTableCell::setTitleElideMode(Qt::TextElideMode mode) {
    m_titleElideMode = mode;
    update();
}

void UIImageAndTextTableCell::setImage(const UIImage &image) {
    m_image = image;
    m_iconView->update();
    // The cell repaints too, because gaining or losing an image can move the title.
    update();
}

void UIImageAndTextTableCell::setImageFrameReserved(bool reserved) {
    m_imageFrameReserved = reserved;
    m_iconView->update();
    update();
}

void UIImageAndTextTableCell::setShowDisclosure(bool show) {
    m_showDisclosure = show;
    update();
}

QRectF UIImageAndTextTableCell::titleRect() const {
    float left = kContentInset;
    // With the icon's right edge at 50 the title starts at 58. In a row 320 wide it ends at 310,
    // or at 292 beside a chevron, which leaves 234 points.
    if (!m_image.isNull() || m_imageFrameReserved) {
        left = float(m_iconView->placedRect().right()) + kTitleGap;
    }
    float right = float(width()) - kContentInset / 2.0f;
    if (m_showDisclosure) right = float(width()) - kDisclosureMargin - kDisclosureWidth - kTitleGap;
    // A row too narrow for its icon and margins gets an empty title rectangle, not a negative
    // width.
    return QRectF(left, 0, std::max(0.0f, right - left), height());
}

QString UIImageAndTextTableCell::shownTitle() const {
    return QFontMetricsF(titleFont()).elidedText(m_title, m_titleElideMode, titleRect().width());
}

void UIImageAndTextTableCell::resizeEvent(QResizeEvent *event) {
    UITableCell::resizeEvent(event);
    m_iconView->place();
}

void UIImageAndTextTableCell::paintEvent(QPaintEvent *event) {
    // The base class paints first, so that the title and marks lie on top of what it draws.
    UITableCell::paintEvent(event);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setFont(titleFont());
    painter.setPen(isSelected() ? Qt::white : Qt::black);
    painter.drawText(titleRect(), Qt::AlignLeft | Qt::AlignVCenter, shownTitle());
    if (m_showDisclosure) drawDisclosure(painter);
    if (m_progress >= 0.0f) drawProgress(painter);
}

void UIImageAndTextTableCell::setProgress(float fraction) {
    // Every negative value is stored as -1 and values above 1 as 1, so the fill cannot run past
    // its track. Zero still draws the empty track.
    m_progress = fraction < 0.0f ? -1.0f : std::min(fraction, 1.0f);
    update();
}

// Under the title, as long as the title's room; the part read filled.
void UIImageAndTextTableCell::drawProgress(QPainter &painter) const {
    const QRectF title = titleRect();
    // In a row 60 high the line runs from 50 to 53.
    const qreal top = height() - kProgressBottom - kProgressThickness;
    const QRectF track(title.left(), top, title.width(), kProgressThickness);
    painter.setPen(Qt::NoPen);
    painter.setBrush(isSelected() ? QColor(255, 255, 255, 90) : QColor(0xd1, 0xd1, 0xd6));
    painter.drawRoundedRect(track, kProgressThickness / 2, kProgressThickness / 2);
    QRectF done = track;
    done.setWidth(track.width() * m_progress);
    painter.setBrush(isSelected() ? QColor(Qt::white) : QColor(0x00, 0x7a, 0xff));
    painter.drawRoundedRect(done, kProgressThickness / 2, kProgressThickness / 2);
}

// A chevron pointing right, as lists mark rows that lead further down.
void UIImageAndTextTableCell::drawDisclosure(QPainter &painter) const {
    // In a row 320 wide the tip is at 308 and the open ends at 300, inside the room titleRect
    // keeps free.
    const float right = float(width()) - kDisclosureMargin;
    const float middle = float(height()) / 2.0f;
    QPainterPath chevron;
    chevron.moveTo(right - kDisclosureWidth, middle - kDisclosureHeight / 2.0f);
    chevron.lineTo(right, middle);
    chevron.lineTo(right - kDisclosureWidth, middle + kDisclosureHeight / 2.0f);
    painter.setPen(QPen(isSelected() ? Qt::white : QColor(0x80, 0x80, 0x80), 2.5, Qt::SolidLine,
                        Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(chevron);
}
