#pragma once
// A preferences row with a title and an editable value on the right. The value field appears
// once a value is set; the row then passes the focus to it when touched, and typing with a
// keyboard edits it.

#include "ui_preferences_table_cell.h"

class QLineEdit;

class UIPreferencesTextTableCell : public UIPreferencesTableCell {
    Q_OBJECT
public:
    explicit UIPreferencesTextTableCell(CGRect frame, QWidget *parent = nullptr);

    void setValue(const QString &value);
    // The text as it stands, typed or set; a null string while no value was ever set.
    QString value() const;
    QLineEdit *textField() const { return m_field; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void layoutField();

    QLineEdit *m_field;
    bool m_hasValue = false;
};
