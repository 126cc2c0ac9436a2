#pragma once
// PDF books for tests, tools and benchmarks: one drawn page (see DrawPage) on each PDF page.

#include <QByteArray>
#include <QSize>

// A document of `pages` pages of `points` each (1/72 inch), page n showing number n + 1.
QByteArray MakePdfBook(int pages, QSize points = {400, 600});
