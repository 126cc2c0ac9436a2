#include "ui_preferences_control_table_cell.h"

void UIPreferencesControlTableCell::setControl(UIView *control) {
    if (m_control == control) return;
    delete m_control;
    m_control = control;
    if (control) addSubview(control);
}
