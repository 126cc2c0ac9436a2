/*
 * Swaps the row's control and narrows the title's room to stop 6 points before it.
 */
#include "ui_preferences_control_table_cell.h"

#include <algorithm>

void UIPreferencesControlTableCell::setControl(UIView *control) {
    // Without this return, setting the same control again would delete it and keep it.
    if (m_control == control) return;
    delete m_control;
    m_control = control;
    if (control) addSubview(control);
}

int UIPreferencesControlTableCell::titleRight() const {
    constexpr int kGap = 6;
    if (!m_control) return UIPreferencesTableCell::titleRight();
    return std::min(UIPreferencesTableCell::titleRight(), m_control->x() - kGap);
}
