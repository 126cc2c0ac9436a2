/*
 * Pins a control to the row's right edge: setControl records the distance, and each resize places
 * the control from it.
 */
#include "ui_preferences_control_table_cell.h"

#include <algorithm>

void UIPreferencesControlTableCell::setControl(UIView *control) {
    if (m_control == control) return;
    delete m_control;
    m_control = control;
    if (!control) return;
    // At x 200 in a row 300 wide this is 100; at width 320 the control moves to 220.
    m_controlFromRight = frame().size.width - control->frame().origin.x;
    addSubview(control);
}

void UIPreferencesControlTableCell::resizeEvent(QResizeEvent *event) {
    UIPreferencesTableCell::resizeEvent(event);
    if (!m_control) return;
    CGRect placed = m_control->frame();
    placed.origin.x = frame().size.width - m_controlFromRight;
    m_control->setFrame(placed);
}

int UIPreferencesControlTableCell::titleRight() const {
    constexpr int kGap = 6;
    if (!m_control) return UIPreferencesTableCell::titleRight();
    // The base limit still holds when the control lies further right.
    return std::min(UIPreferencesTableCell::titleRight(), m_control->x() - kGap);
}
