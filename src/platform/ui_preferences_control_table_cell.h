#pragma once
// A preferences row with a title and a control (a switch, say) placed by its own frame.

#include <QPointer>

#include "ui_preferences_table_cell.h"

class UIPreferencesControlTableCell : public UIPreferencesTableCell {
    Q_OBJECT
public:
    using UIPreferencesTableCell::UIPreferencesTableCell;

    // The cell takes `control` as its child, replacing (and deleting) the previous one.
    void setControl(UIView *control);
    UIView *control() const { return m_control; }

private:
    QPointer<UIView> m_control;
};
