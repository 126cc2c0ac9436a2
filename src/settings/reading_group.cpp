/*
 * Works by index: entry i of kReaderSwitches and cell i belong together, and the entry's pointer
 * to member picks the setting that is shown, reloaded or stored.
 */
#include "reading_group.h"

#include "localization.h"
#include "reader_settings.h"
#include "switch_cell.h"
#include "ui_preferences_control_table_cell.h"

ReadingGroup::ReadingGroup(float width, QWidget *parent) {
    for (const ReaderSwitch &row : kReaderSwitches) {
        m_cells.push_back(
            MakeSwitchCell(Localized(row.label), readerSettings.*row.field, width, parent));
    }
}

QString ReadingGroup::title() {
    return Localized("Reading");
}

UIPreferencesTableCell *ReadingGroup::cellAt(int row) const {
    // The range is tested before the cast to size_t, which would turn row -1 into a huge index.
    return row >= 0 && row < rowCount() ? m_cells[size_t(row)] : nullptr;
}

void ReadingGroup::reload() const {
    for (size_t i = 0; i < m_cells.size(); ++i) {
        SetSwitchCell(m_cells[i], readerSettings.*kReaderSwitches[i].field);
    }
}

void ReadingGroup::store() const {
    for (size_t i = 0; i < m_cells.size(); ++i) {
        readerSettings.*kReaderSwitches[i].field = SwitchCellIsOn(m_cells[i]);
    }
    SaveReaderSettings();
}
