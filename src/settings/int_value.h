#pragma once
// Reads a number from text the way the toolkit's strings do: leading white space skipped, an
// optional sign, then decimal digits up to the first other character; 0 when there is no
// number; a value beyond the int range gives the nearest end of the range.

#include <QString>

int IntValue(const QString &text);
