#pragma once
// A switch row of the settings screen: its title on the left, the switch at the right edge.

#include <QString>

#include "geometry.h"

class QWidget;
class UIPreferencesControlTableCell;

UIPreferencesControlTableCell *MakeSwitchCell(const QString &title, bool on, float width,
                                              QWidget *parent);
// Whether the row's switch is on, read by key as the toolkit's callers do.
bool SwitchCellIsOn(const UIPreferencesControlTableCell *cell);
void SetSwitchCell(UIPreferencesControlTableCell *cell, bool on);
