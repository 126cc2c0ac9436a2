#pragma once
// A row of a preferences table: a title on the left, highlighted while selected. The table
// draws the white group box behind the rows whose cells draw a background.

#include <QString>

#include "ui_view.h"

class UIPreferencesTableCell : public UIView {
    Q_OBJECT
public:
    static constexpr int kGroupInset = 10;  // the group box's margin on each side of the row
    static constexpr int kTitleLeft = 20;   // from the row's left edge, inside the group box

    explicit UIPreferencesTableCell(CGRect frame, QWidget *parent = nullptr);

    void setTitle(const QString &title);
    QString title() const { return m_title; }
    void setSelected(bool selected);
    bool isSelected() const { return m_selected; }
    // Off for a row that carries its own look, such as a row holding a segmented control.
    void setDrawsBackground(bool draws);
    bool drawsBackground() const { return m_drawsBackground; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_title;
    bool m_selected = false;
    bool m_drawsBackground = true;
};
