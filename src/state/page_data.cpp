#include "page_data.h"

#include <cstring>

#include "host_paths.h"
#include "position_table.h"

PageEntry pageData[kPageDataCapacity];
int32_t PagesCnt = 0;
uint8_t PagesAccCnt[kPageDataCapacity];
char tmpFile[kBookPathSize];
PageEntry openedData[kPageDataCapacity];
int32_t OpenedCnt = 0;

namespace {

constexpr uint32_t kKeyModulus = 34943;  // 0x887F = 83 x 421

int32_t keyOfBytes(const QByteArray &bytes) {
    return crc_code(static_cast<int32_t>(bytes.size()), bytes.constData());
}

bool isOpenedBook(const char *path) {
    const QByteArray root = QByteArray(kOpenedRoot) + '/';
    return std::strncmp(path, root.constData(), size_t(root.size())) == 0;
}

// The table that holds the path's position, and its key there: a book opened from outside is
// known by where it lies on the host, whatever logical name it was opened under.
PositionTable tableOfPath(const char *path, int32_t *key) {
    if (isOpenedBook(path)) {
        *key = keyOfBytes(HostPathBytes(QString::fromUtf8(path)));
        return OpenedPositions();
    }
    *key = keyOfBytes(QByteArray(path));
    return ComicsPositions();
}

// Index of the first used entry with `key`, or -1.
int findEntry(const PositionTable &table, int32_t key) {
    for (int i = 0; i < table.count; ++i) {
        if (table.entries[i].key == key) return i;
    }
    return -1;
}

}  // namespace

bool openedPositionsChanged = false;

PositionTable ComicsPositions() {
    return {pageData, PagesCnt};
}

PositionTable OpenedPositions() {
    return {openedData, OpenedCnt};
}

// The check value that, appended as two big-endian bytes, makes the whole a multiple of 34943:
// the bytes read as one big-endian number M give (-M x 65536) mod 34943. Four bytes are taken
// into the remainder at a time, which gives the same remainder as one at a time.
int32_t crc_code(int32_t length, const char *bytes) {
    const auto *b = reinterpret_cast<const uint8_t *>(bytes);
    uint64_t r = 0;
    int32_t i = 0;
    for (; i + 4 <= length; i += 4) {
        const uint64_t word = uint64_t{b[i]} << 24 | uint64_t{b[i + 1]} << 16 |
                              uint64_t{b[i + 2]} << 8 | uint64_t{b[i + 3]};
        r = (r << 32 | word) % kKeyModulus;
    }
    for (; i < length; ++i) r = (r << 8 | b[i]) % kKeyModulus;
    r = (r << 16) % kKeyModulus;
    return r == 0 ? 0 : static_cast<int32_t>(kKeyModulus - r);
}

int32_t BookKey(const char *path) {
    int32_t key = 0;
    tableOfPath(path, &key);
    return key;
}

PageEntry GetPageData(const char *path) {
    int32_t key = 0;
    const PositionTable table = tableOfPath(path, &key);
    const int index = findEntry(table, key);
    return index < 0 ? PageEntry{0, 0} : table.entries[index];
}

void SetPageData(const char *path, int32_t page) {
    int32_t key = 0;
    const PositionTable table = tableOfPath(path, &key);
    const bool opened = table.entries == openedData;
    const int index = findEntry(table, key);
    if (index >= 0) {
        table.entries[index].page = page;
    } else {
        if (key == 0) return;
        if (opened && table.count == kPageDataCapacity) DropEntry(table, 0);
        if (table.count == kPageDataCapacity) return;
        table.entries[table.count++] = {key, page};
    }
    if (opened) openedPositionsChanged = true;
}

void DropEntry(const PositionTable &table, int index) {
    std::memmove(&table.entries[index], &table.entries[index + 1],
                 sizeof(PageEntry) * size_t(table.count - 1 - index));
    table.entries[table.count - 1] = {0, 0};
    --table.count;
}

void AddPageData(const char *path) {
    const int32_t key = keyOfBytes(QByteArray(path));
    if (key == 0) return;
    const int index = findEntry(ComicsPositions(), key);
    if (index >= 0) {
        PagesAccCnt[index] = 1;
    } else if (PagesCnt < kPageDataCapacity) {
        pageData[PagesCnt] = {key, kPageUnread};
        PagesAccCnt[PagesCnt] = 1;
        ++PagesCnt;
    }
}

// From the top down, so the marks still to be visited stay aligned with their entries.
void RefreshPageData() {
    for (int i = PagesCnt - 1; i >= 0; --i) {
        if (PagesAccCnt[i] == 0) DropEntry(ComicsPositions(), i);
    }
}
