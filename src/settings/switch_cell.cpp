/*
 * Builds a row around a UISwitchControl and later finds that switch again through the cell's
 * control(), so callers need to keep only the cell. If the control is none or of another type,
 * setting does nothing and reading gives off.
 */
#include "switch_cell.h"

#include "ui_preferences_control_table_cell.h"
#include "ui_switch_control.h"

namespace {

constexpr float kSwitchWidth = 114.0f;
constexpr float kSwitchTop = 11.0f;
constexpr float kRowHeight = 48.0f;

}  // namespace

// Cells stay hidden until the table places them.
UIPreferencesControlTableCell *MakeSwitchCell(const QString &title, bool on, float width,
                                              QWidget *parent) {
    auto *cell = new UIPreferencesControlTableCell(CGRectMake(0, 0, width, kRowHeight), parent);
    cell->hide();
    cell->setTitle(title);
    // The left edge is counted back from the right one: in a row 320 wide the switch starts at 320
    // - 114 = 206.
    auto *control =
        new UISwitchControl(CGRectMake(width - kSwitchWidth, kSwitchTop, kSwitchWidth, kRowHeight));
    control->setValue(on ? 1.0f : 0.0f);
    cell->setControl(control);
    return cell;
}

void SetSwitchCell(UIPreferencesControlTableCell *cell, bool on) {
    if (auto *control = qobject_cast<UISwitchControl *>(cell->control())) {
        control->setValue(on ? 1.0f : 0.0f);
    }
}

bool SwitchCellIsOn(const UIPreferencesControlTableCell *cell) {
    auto *control = qobject_cast<UISwitchControl *>(cell->control());
    return control && control->valueForKey("value").toBool();
}
