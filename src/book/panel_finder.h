#pragma once
// Finds the panels of a comic page: the drawn frames, separated by gutters of the page's
// background colour, as rectangles in reading order.
//
// The page is reduced to a working size (at most kPanelWorkingSide pixels on its long side, by
// averaging blocks, which also quiets scanner grain and compression noise); the background
// colour is the flat colour most of the page's border shows; the pixels that differ from it are
// the drawing. Gutters are bands of rows or columns with little drawing in them whose ends are
// background and which have a line of drawing (a frame, art to the panel's edge) along either
// side, so a balloon crossing a gutter does not join the panels on either side; the
// page is cut along them again and again, and what no straight band divides is divided into
// the drawing's connected pieces, so slanted gutters separate panels too. Pieces too small to
// be panels (page numbers, specks) are dropped, and a panel drawn inside another (an inset) is
// merged into it. A page with no flat border colour, or with nothing found, is one panel.
//
// Headless and without state: may run on any thread.

#include <QImage>
#include <QRect>
#include <vector>

#include "panel_cursor.h"
#include "reading_direction.h"

inline constexpr int kPanelWorkingSide = 640;

// The panels of `page` in its own pixels, in reading order (see OrderPanels). Never empty for
// a page with pixels: a page without clear gutters gives its whole rectangle.
std::vector<QRect> FindPanels(const QImage &page, ReadingDirection direction);

// The panels of `page` in fractions of it, so that they hold for any bitmap of it.
PagePanels FindPagePanels(const QImage &page, ReadingDirection direction);

// `panels` in reading order: rows from top to bottom, a row being the panels that overlap
// vertically by more than half of the smaller one; within a row from the reading direction's
// start. A tall panel beside two or more rows is read within the first row it spans, before the
// panels of those rows that come after it in the reading direction.
std::vector<QRect> OrderPanels(std::vector<QRect> panels, ReadingDirection direction);
