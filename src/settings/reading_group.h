#pragma once
// The settings screen's last group, "Reading": one switch row per reader switch
// (kReaderSwitches), each set from `readerSettings` when the screen is built.

#include <QString>
#include <vector>

class QWidget;
class UIPreferencesControlTableCell;
class UIPreferencesTableCell;

class ReadingGroup {
public:
    ReadingGroup(float width, QWidget *parent);

    static QString title();
    int rowCount() const { return int(m_cells.size()); }
    // None for a row outside the group.
    UIPreferencesTableCell *cellAt(int row) const;
    // Reads every switch back into `readerSettings` and saves Reader.ini.
    void store() const;
    // Sets every switch from `readerSettings` again: a switch can also be turned while reading.
    void reload() const;

private:
    std::vector<UIPreferencesControlTableCell *> m_cells;  // owned by the parent widget
};
