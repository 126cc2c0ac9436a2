#pragma once
// A row of a preferences table: a title on the left, highlighted while selected. The table
// draws the white group box behind the rows whose cells draw a background. A title too long for
// its room is drawn smaller, down to a limit, and only then loses its end.

#include <QString>

#include "ui_view.h"

class UIPreferencesTableCell : public UIView {
    Q_OBJECT
public:
    static constexpr int kGroupInset = 10;  // the group box's margin on each side of the row
    static constexpr int kTitleLeft = 20;   // from the row's left edge, inside the group box
    static constexpr int kTitlePixelSize = 17;
    static constexpr int kMinTitlePixelSize = 13;  // a long title shrinks to this, then is cut

    explicit UIPreferencesTableCell(CGRect frame, QWidget *parent = nullptr);

    void setTitle(const QString &title);
    QString title() const { return m_title; }
    // The font the title is drawn in: the cell's, or smaller for a title too long for its room.
    QFont shownTitleFont() const;
    void setSelected(bool selected);
    bool isSelected() const { return m_selected; }
    // Off for a row that carries its own look, such as a row holding a segmented control.
    void setDrawsBackground(bool draws);
    bool drawsBackground() const { return m_drawsBackground; }

protected:
    void paintEvent(QPaintEvent *event) override;
    // Where the title's room ends, in the cell's coordinates.
    virtual int titleRight() const;

private:
    QString m_title;
    bool m_selected = false;
    bool m_drawsBackground = true;
};
