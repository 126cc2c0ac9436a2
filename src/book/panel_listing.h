#pragma once
// The panels of every page of a book as JSON lines, for checking and scripting the finder:
// {"page": 0, "width": W, "height": H, "panels": [[x, y, w, h], ...]} a page, in reading order,
// in the page's own pixels. Members that are not images are not pages and get no line.

#include <QByteArray>
#include <cstdio>

#include "panel_finder.h"

// Writes the lines of the book at `hostPath` to `out`; false (and nothing written) when the
// book cannot be opened.
bool WriteBookPanels(const QByteArray &hostPath, ReadingDirection direction, std::FILE *out);
