#pragma once
// Reading positions: a fixed table of {key, page} where the key is a 16-bit check value of a
// book's path, the last book opened (`tmpFile`), and their file Page.dat. A book opened from
// outside the comics folder keeps its position in a second table of the same shape, keyed by its
// real path on the host, in its own file Opened.dat: Page.dat's keys name the comics folder.

#include <QString>
#include <cstdint>

#include "book_path.h"

struct PageEntry {
    int32_t key;   // crc_code of the book's path; 0 only in an unused entry
    int32_t page;  // page index from 0, kPageFinished or kPageUnread
};

inline constexpr int32_t kPageFinished = -1;
inline constexpr int32_t kPageUnread = -2;
inline constexpr int kPageDataCapacity = 1000;
// Page.dat keeps the last book's path from this byte on; the reader puts back the first bytes of
// the comics folder path in their place.
inline constexpr int kStoredPathOffset = 22;
inline constexpr char kComicsFolder[] = "/var/mobile/Media/Comic/";

// The used entries are the first PagesCnt, in the order they were added or loaded; the rest are
// all zero.
extern PageEntry pageData[kPageDataCapacity];
extern int32_t PagesCnt;
// Mark i is 1 once this run's scan of the comics folder found the file of entry i.
extern uint8_t PagesAccCnt[kPageDataCapacity];
// The last book opened, a NUL-terminated UTF-8 path; empty when there is none.
extern char tmpFile[kBookPathSize];
// The table of the books opened from outside the comics folder, used the same way; nothing
// prunes it, so a new book that finds it full takes the place of the oldest entry.
extern PageEntry openedData[kPageDataCapacity];
extern int32_t OpenedCnt;

// The key of `length` bytes: 0 to 34942, 0 for no bytes.
int32_t crc_code(int32_t length, const char *bytes);
// The key a NUL-terminated path's position is stored under: crc_code of its bytes, or for a book
// opened from outside the comics folder, of its path on the host.
int32_t BookKey(const char *path);

// The entry of a path, or {0, 0} when the table has none. A path under kOpenedRoot is looked up
// in the second table, by its host path; every other path in the first.
PageEntry GetPageData(const char *path);
// Stores `page` for the path, appending an entry when it has none and the table has room.
void SetPageData(const char *path, int32_t page);
// Marks the entry of a file found on disk, appending it as kPageUnread when it has none.
void AddPageData(const char *path);
// Drops the entries whose file the scan did not find, keeping the order of the others.
void RefreshPageData();
// How a scan of the comics folder ended; only a complete one tells which books are gone.
enum class ScanResult {
    Complete,      // every folder and link listed, books found
    NothingFound,  // no file at all: an empty mount point looks like this
    Unlisted,      // a folder or a link in the tree could not be listed
    OverBudget,    // more paths lead to the books than the scan marks
    Interrupted,   // a termination signal ended the walk
};
// Marks every file under `folder`, depth first in listing order, under every path that reaches
// it without passing a folder twice, never going into a folder that holds the comics folder.
ScanResult FindFileRecursively(const QString &folder);
// Scans the comics folder, then drops the entries of books that are gone: only after a
// complete scan.
void InitPageData();
// Loads Page.dat (or starts empty), then scans and prunes.
void LoadPage();
// Writes the last book and the table to Page.dat.
void SavePage();
// Loads Opened.dat (or starts empty), dropping the entries no book could have made: a key out
// of range, a second entry for a key.
void LoadOpened();
// Writes the second table to Opened.dat when a position in it changed since it was loaded.
void SaveOpened();
