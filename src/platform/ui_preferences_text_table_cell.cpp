/*
 * Places a frameless line edit over the right half of the row and hands it the row's focus once
 * the first value is set.
 */
#include "ui_preferences_text_table_cell.h"

#include <QLineEdit>
#include <algorithm>

UIPreferencesTextTableCell::UIPreferencesTextTableCell(CGRect frame, QWidget *parent)
    : UIPreferencesTableCell(frame, parent), m_field(new QLineEdit(this)) {
    m_field->setObjectName("valueField");
    m_field->setFrame(false);
    m_field->setFocusPolicy(Qt::ClickFocus);  // no caret until the row is touched
    m_field->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_field->setStyleSheet("QLineEdit { background: transparent; color: #385487; }");
    QFont valueFont;
    valueFont.setPixelSize(17);
    m_field->setFont(valueFont);
    m_field->hide();
    layoutField();
}

void UIPreferencesTextTableCell::setValue(const QString &value) {
    m_field->setText(value);
    // Later values replace the text alone; the field stays shown and keeps the focus proxy, even
    // for an empty value.
    if (m_hasValue) return;
    m_hasValue = true;
    m_field->show();
    setFocusPolicy(Qt::ClickFocus);
    setFocusProxy(m_field);
}

QString UIPreferencesTextTableCell::value() const {
    return m_hasValue ? m_field->text() : QString();
}

void UIPreferencesTextTableCell::resizeEvent(QResizeEvent *event) {
    UIPreferencesTableCell::resizeEvent(event);
    layoutField();
}

// The value takes the right half of the row, inside the group box.
void UIPreferencesTextTableCell::layoutField() {
    // A row of 320 by 44 gives a field at x 160, 140 wide and 36 high; a tiny row gives zero, not
    // a negative size.
    const int right = width() - kTitleLeft;
    const int left = width() / 2;
    m_field->setGeometry(left, 4, std::max(0, right - left), std::max(0, height() - 8));
}
