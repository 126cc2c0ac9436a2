#pragma once
// A preferences row with a title and a control (a switch, say) placed by its own frame; the
// title's room ends a little before the control. As the row is resized the control keeps its
// distance from the row's right edge.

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
    void resizeEvent(QResizeEvent *event) override;

private:
    QPointer<UIView> m_control;
    float m_controlFromRight = 0.0f;  // the control's left edge, from the row's right edge
};
