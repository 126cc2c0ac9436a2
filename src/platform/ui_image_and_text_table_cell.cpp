#include "ui_image_and_text_table_cell.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

namespace {

constexpr float kDisclosureWidth = 8.0f;
constexpr float kDisclosureHeight = 13.0f;
constexpr float kDisclosureMargin = 12.0f;

QFont titleFont() {
    QFont font;
    font.setPixelSize(UIImageAndTextTableCell::kTitlePixelSize);
    font.setBold(true);
    return font;
}

}  // namespace

// Draws the cell's image scaled smoothly into its rectangle; placed by the cell from its frame.
class UIImageAndTextTableCell::IconView : public UIView {
public:
    explicit IconView(UIImageAndTextTableCell *cell)
        : UIView(CGRectMake(0.0f, 0.0f, 0.0f, 0.0f), cell), m_cell(cell) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

    void setFrame(CGRect frame) override {
        UIView::setFrame(frame);
        place();
    }

    // The frame's rectangle in the cell's own coordinates.
    QRectF placedRect() const {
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
        painter.drawImage(QRectF(rect()), image.imageRef());
    }

private:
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
    update();
}

void UIImageAndTextTableCell::setShowDisclosure(bool show) {
    m_showDisclosure = show;
    update();
}

QRectF UIImageAndTextTableCell::titleRect() const {
    float left = kContentInset;
    if (!m_image.isNull()) left = float(m_iconView->placedRect().right()) + kTitleGap;
    float right = float(width()) - kContentInset / 2.0f;
    if (m_showDisclosure) right = float(width()) - kDisclosureMargin - kDisclosureWidth - kTitleGap;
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
    UITableCell::paintEvent(event);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setFont(titleFont());
    painter.setPen(isSelected() ? Qt::white : Qt::black);
    painter.drawText(titleRect(), Qt::AlignLeft | Qt::AlignVCenter, shownTitle());
    if (m_showDisclosure) drawDisclosure(painter);
}

// A chevron pointing right, as lists mark rows that lead further down.
void UIImageAndTextTableCell::drawDisclosure(QPainter &painter) const {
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
