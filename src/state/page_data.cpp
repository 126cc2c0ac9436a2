#include "page_data.h"

#include <cstring>

PageEntry pageData[kPageDataCapacity];
int32_t PagesCnt = 0;
uint8_t PagesAccCnt[kPageDataCapacity];
char tmpFile[kBookPathSize];

namespace {

constexpr uint32_t kKeyModulus = 34943;  // 0x887F = 83 x 421

int32_t keyOfPath(const char *path) {
    return crc_code(static_cast<int32_t>(std::strlen(path)), path);
}

// Index of the first used entry with `key`, or -1.
int findEntry(int32_t key) {
    for (int i = 0; i < PagesCnt; ++i) {
        if (pageData[i].key == key) return i;
    }
    return -1;
}

}  // namespace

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

PageEntry GetPageData(const char *path) {
    const int index = findEntry(keyOfPath(path));
    return index < 0 ? PageEntry{0, 0} : pageData[index];
}

void SetPageData(const char *path, int32_t page) {
    const int32_t key = keyOfPath(path);
    const int index = findEntry(key);
    if (index >= 0) {
        pageData[index].page = page;
    } else if (key != 0 && PagesCnt < kPageDataCapacity) {
        pageData[PagesCnt++] = {key, page};
    }
}

void AddPageData(const char *path) {
    const int32_t key = keyOfPath(path);
    if (key == 0) return;
    const int index = findEntry(key);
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
        if (PagesAccCnt[i] != 0) continue;
        std::memmove(&pageData[i], &pageData[i + 1], sizeof(PageEntry) * (PagesCnt - 1 - i));
        pageData[PagesCnt - 1] = {0, 0};
        --PagesCnt;
    }
}
