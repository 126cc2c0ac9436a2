#pragma once
// One column of a table: its title, identifier and width in points.

#include <QString>

class UITableColumn {
public:
    UITableColumn(const QString &title, const QString &identifier, float width)
        : m_title(title), m_identifier(identifier), m_width(width) {}

    const QString &title() const { return m_title; }
    const QString &identifier() const { return m_identifier; }
    float width() const { return m_width; }

private:
    QString m_title;
    QString m_identifier;
    float m_width;
};
