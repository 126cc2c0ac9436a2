// Page.dat: the tail length, the last book's path from byte 22 on, then the used entries, all
// little-endian.

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>

#include "little_endian.h"
#include "page_data.h"
#include "state_file.h"

namespace {

constexpr int kEntrySize = 8;
// The longest tail that fits the path buffer after its first 22 bytes, with the NUL.
constexpr int32_t kMaxTailLength = kBookPathSize - kStoredPathOffset - 1;

// A tail too long for the path buffer gives no last book; its bytes are passed over so the
// entries behind them are still read.
void readTail(FILE *file, int32_t length) {
    if (length < 1) return;
    if (length > kMaxTailLength) {
        std::fseek(file, length, SEEK_CUR);
        return;
    }
    std::memcpy(tmpFile, kComicsFolder, sizeof kComicsFolder);
    std::fread(tmpFile + kStoredPathOffset, 1, static_cast<size_t>(length), file);
}

// Whole entries up to the end of the file or the table's capacity; a last short piece is left.
void readEntries(FILE *file) {
    uint8_t bytes[kEntrySize * kPageDataCapacity];
    const size_t read = std::fread(bytes, 1, sizeof bytes, file);
    for (size_t at = 0; at + kEntrySize <= read; at += kEntrySize) {
        pageData[PagesCnt++] = {GetInt32LE(bytes + at), GetInt32LE(bytes + at + 4)};
    }
}

}  // namespace

void LoadPage() {
    PagesCnt = 0;
    std::memset(pageData, 0, sizeof pageData);
    std::memset(tmpFile, 0, sizeof tmpFile);
    if (FILE *file = OpenStateFileForReading(kPageFile)) {
        uint8_t length[4] = {};
        std::fread(length, 1, sizeof length, file);
        readTail(file, GetInt32LE(length));
        readEntries(file);
        std::fclose(file);
    }
    InitPageData();
}

void SavePage() {
    EnsureStateDirectory();
    std::array<uint8_t, 4 + kMaxTailLength + kEntrySize * kPageDataCapacity> bytes;
    const auto pathLength = static_cast<int32_t>(strnlen(tmpFile, kBookPathSize - 1));
    const int32_t tailLength = std::max(pathLength - kStoredPathOffset, 0);
    PutInt32LE(bytes.data(), tailLength);
    std::memcpy(bytes.data() + 4, tmpFile + kStoredPathOffset, static_cast<size_t>(tailLength));
    size_t size = 4 + static_cast<size_t>(tailLength);
    for (int i = 0; i < PagesCnt; ++i) {
        if (pageData[i].key == 0) continue;
        PutInt32LE(bytes.data() + size, pageData[i].key);
        PutInt32LE(bytes.data() + size + 4, pageData[i].page);
        size += kEntrySize;
    }
    ReplaceFileContents(QString::fromUtf8(kPageFile), bytes.data(), size);
}
