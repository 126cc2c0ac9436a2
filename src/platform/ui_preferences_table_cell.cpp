/*
 * Draws the row's title and, while selected, a blue gradient over the part inside the group box.
 * Both painting and font fitting take the title's room from the virtual titleRight, so a subclass
 * that changes it moves the shrinking and the cut together.
 */
#include "ui_preferences_table_cell.h"

#include <QFontMetrics>
#include <QPainter>

UIPreferencesTableCell::UIPreferencesTableCell(CGRect frame, QWidget *parent)
    : UIView(frame, parent) {
    QFont titleFont;
    titleFont.setPixelSize(kTitlePixelSize);
    titleFont.setBold(true);
    setFont(titleFont);
}

void UIPreferencesTableCell::setTitle(const QString &title) {
    m_title = title;
    update();
}

void UIPreferencesTableCell::setSelected(bool selected) {
    m_selected = selected;
    update();
}

void UIPreferencesTableCell::setDrawsBackground(bool draws) {
    m_drawsBackground = draws;
    if (parentWidget()) parentWidget()->update();  // the group box is drawn there
}

void UIPreferencesTableCell::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    if (m_selected && m_drawsBackground) {
        const QRect box = rect().adjusted(kGroupInset, 0, -kGroupInset, 0);
        QLinearGradient fill(box.topLeft(), box.bottomLeft());
        fill.setColorAt(0.0, QColor(0x05, 0x8c, 0xf5));
        fill.setColorAt(1.0, QColor(0x01, 0x5e, 0xe6));
        painter.fillRect(box, fill);
    }
    if (m_title.isEmpty()) return;
    // The text turns white by selection alone, even in a row that draws no background.
    painter.setPen(m_selected ? Qt::white : Qt::black);
    const QRect text(kTitleLeft, 0, titleRight() - kTitleLeft, height());
    const QFont shrunk = shownTitleFont();
    painter.setFont(shrunk);
    painter.drawText(text, Qt::AlignLeft | Qt::AlignVCenter,
                     QFontMetrics(shrunk).elidedText(m_title, Qt::ElideRight, text.width()));
}

QFont UIPreferencesTableCell::shownTitleFont() const {
    const int room = titleRight() - kTitleLeft;
    QFont shrunk = font();
    // Steps down one pixel at a time from 17 to the first size that fits, or to 13. A plain row
    // 320 wide leaves 280 for the title; what is still too wide at 13 is elided by paintEvent.
    while (QFontMetrics(shrunk).horizontalAdvance(m_title) > room &&
           shrunk.pixelSize() > kMinTitlePixelSize) {
        shrunk.setPixelSize(shrunk.pixelSize() - 1);
    }
    return shrunk;
}

int UIPreferencesTableCell::titleRight() const {
    return width() - kTitleLeft;
}
