// Page.dat: the tail length, the last book's path from byte 22 on, then the used entries, all
// little-endian. Opened.dat has the same layout with no last book (a tail length of 0), so one
// reader and one writer serve both.

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>

#include "little_endian.h"
#include "page_data.h"
#include "position_table.h"
#include "state_file.h"

namespace {

constexpr int kEntrySize = 8;
// The longest tail that fits the path buffer after its first 22 bytes, with the NUL.
constexpr int32_t kMaxTailLength = kBookPathSize - kStoredPathOffset - 1;
constexpr int32_t kLargestKey = 34942;

// A tail too long for the path buffer, or one that a file without a last book holds, gives no
// last book; its bytes are passed over so the entries behind them are still read.
void readTail(FILE *file, int32_t length, char *lastBook) {
    if (length < 1) return;
    if (length > kMaxTailLength || !lastBook) {
        std::fseek(file, length, SEEK_CUR);
        return;
    }
    std::memcpy(lastBook, kComicsFolder, sizeof kComicsFolder);
    std::fread(lastBook + kStoredPathOffset, 1, static_cast<size_t>(length), file);
}

// Whole entries up to the end of the file or the table's capacity; a last short piece is left.
void readEntries(FILE *file, const PositionTable &table) {
    uint8_t bytes[kEntrySize * kPageDataCapacity];
    const size_t read = std::fread(bytes, 1, sizeof bytes, file);
    for (size_t at = 0; at + kEntrySize <= read; at += kEntrySize) {
        table.entries[table.count++] = {GetInt32LE(bytes + at), GetInt32LE(bytes + at + 4)};
    }
}

// Empties the table (and the last book, when the file has one), then reads the file at `path`.
void loadPositionFile(const char *path, const PositionTable &table, char *lastBook) {
    table.count = 0;
    std::memset(table.entries, 0, sizeof(PageEntry) * kPageDataCapacity);
    if (lastBook) std::memset(lastBook, 0, kBookPathSize);
    if (FILE *file = OpenStateFileForReading(path)) {
        uint8_t length[4] = {};
        std::fread(length, 1, sizeof length, file);
        readTail(file, GetInt32LE(length), lastBook);
        readEntries(file, table);
        std::fclose(file);
    }
}

// Replaces the file at `path` by the tail of `lastBook` (none when empty) and the used entries.
bool savePositionFile(const char *path, const PositionTable &table, const char *lastBook) {
    EnsureStateDirectory();
    std::array<uint8_t, 4 + kMaxTailLength + kEntrySize * kPageDataCapacity> bytes;
    const auto pathLength = static_cast<int32_t>(strnlen(lastBook, kBookPathSize - 1));
    const int32_t tailLength = std::max(pathLength - kStoredPathOffset, 0);
    PutInt32LE(bytes.data(), tailLength);
    std::memcpy(bytes.data() + 4, lastBook + kStoredPathOffset, static_cast<size_t>(tailLength));
    size_t size = 4 + static_cast<size_t>(tailLength);
    for (int i = 0; i < table.count; ++i) {
        if (table.entries[i].key == 0) continue;
        PutInt32LE(bytes.data() + size, table.entries[i].key);
        PutInt32LE(bytes.data() + size + 4, table.entries[i].page);
        size += kEntrySize;
    }
    return ReplaceFileContents(QString::fromUtf8(path), bytes.data(), size);
}

// Whether an entry at `index` is one no book could have made: Page.dat's are dropped by the
// scan, which finds no book for them; Opened.dat has no scan.
bool isUntrusted(const PositionTable &table, int index) {
    const int32_t key = table.entries[index].key;
    if (key < 1 || key > kLargestKey) return true;
    return std::any_of(table.entries, table.entries + index,
                       [key](const PageEntry &earlier) { return earlier.key == key; });
}

}  // namespace

void LoadPage() {
    loadPositionFile(kPageFile, ComicsPositions(), tmpFile);
    InitPageData();
}

void SavePage() {
    savePositionFile(kPageFile, ComicsPositions(), tmpFile);
}

void LoadOpened() {
    const PositionTable table = OpenedPositions();
    loadPositionFile(kOpenedFile, table, nullptr);
    for (int i = table.count - 1; i >= 0; --i) {
        if (isUntrusted(table, i)) DropEntry(table, i);
    }
    openedPositionsChanged = false;
}

void SaveOpened() {
    if (!openedPositionsChanged) return;
    if (savePositionFile(kOpenedFile, OpenedPositions(), "")) openedPositionsChanged = false;
}
