#pragma once
// A preferences row with a title and a control (a switch, say) placed by its own frame; the
// title's room ends a little before the control.

#include <QPointer>

#include "ui_preferences_table_cell.h"

class UIPreferencesControlTableCell : public UIPreferencesTableCell {
    Q_OBJECT
public:
    using UIPreferencesTableCell::UIPreferencesTableCell;

    // The cell takes `control` as its child, replacing (and deleting) the previous one.
    void setControl(UIView *control);
    UIView *control() const { return m_control; }

protected:
    // The title ends short of the control.
    int titleRight() const override;

private:
    QPointer<UIView> m_control;
};
