#pragma once
// The two tables of reading positions as the code that reads, writes and prunes them sees them:
// the entries, and the count of those used.

#include "page_data.h"

struct PositionTable {
    PageEntry *entries;
    int32_t &count;
};

PositionTable ComicsPositions();  // pageData, kept in Page.dat
PositionTable OpenedPositions();  // openedData, kept in Opened.dat

// Removes entry `index`, keeping the order of the others; the freed entry becomes zero.
void DropEntry(const PositionTable &table, int index);

// Whether a position in the second table changed since Opened.dat was loaded or saved.
extern bool openedPositionsChanged;
