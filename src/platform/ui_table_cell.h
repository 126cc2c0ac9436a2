#pragma once
// A row of a table. The table places it; a cell paints the plain or the highlighted background,
// and subclasses draw their content over it.

#include "ui_view.h"

class UITableCell : public UIView {
    Q_OBJECT
public:
    UITableCell();

    // Highlighted while a finger rests on the row.
    void setSelected(bool selected);
    bool isSelected() const { return m_selected; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    bool m_selected = false;
};
