/*
 * Paints a table row's background from one flag: setSelected schedules a repaint on a real change,
 * and paintEvent picks white or a blue gradient.
 */
#include "ui_table_cell.h"

#include <QLinearGradient>
#include <QPainter>

UITableCell::UITableCell() : UIView(CGRectMake(0.0f, 0.0f, 0.0f, 0.0f)) {
    // The table handles every touch; the cell only shows.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // Both branches of paintEvent must fill the whole rect, since Qt no longer clears it first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void UITableCell::setSelected(bool selected) {
    if (m_selected == selected) return;
    m_selected = selected;
    update();
}

void UITableCell::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    if (!m_selected) {
        painter.fillRect(rect(), Qt::white);
        return;
    }
    QLinearGradient shade(0, 0, 0, height());
    shade.setColorAt(0.0, QColor(0x05, 0x8c, 0xf5));
    shade.setColorAt(1.0, QColor(0x01, 0x5e, 0xe6));
    painter.fillRect(rect(), shade);
}
