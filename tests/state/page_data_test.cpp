/*
 * Tests the table that remembers a page for each book, and the checksum that serves as a book's
 * key. The checksum is compared with fixed values and with a plain bytewise version. The table
 * tests work on global arrays: SetPageData stores pages, AddPageData marks the books still
 * present, and RefreshPageData then drops the entries without a mark, so marking has to come
 * before pruning.
 */
#include "page_data.h"

#include <map>

#include "state_fixture.h"

namespace {

struct KeyCase {
    const char *name;
    QByteArray bytes;
    int32_t key;
};

void PrintTo(const KeyCase &row, std::ostream *out) {
    *out << row.name;
}

class CrcCode : public testing::TestWithParam<KeyCase> {};

TEST_P(CrcCode, GivesTheCheckValue) {
    const QByteArray &bytes = GetParam().bytes;
    // The key makes the bytes, followed by the key as two more bytes, divisible by 34943. For "a":
    // 97 * 65536 leaves 32309, and 34943 - 32309 = 2634. The bytes 0x88 0x7F are 34943 itself and
    // give 0.
    EXPECT_EQ(crc_code(static_cast<int32_t>(bytes.size()), bytes.constData()), GetParam().key);
}

INSTANTIATE_TEST_SUITE_P(
    Table, CrcCode,
    testing::Values(KeyCase{"Abc", "abc", 20549}, KeyCase{"SingleA", "a", 2634},
                    KeyCase{"Empty", "", 0},
                    KeyCase{"BookPath", "/var/mobile/Media/Comic/A/b.zip", 25842},
                    KeyCase{"MultipleOfModulus", Bytes({0x88, 0x7F}), 0},
                    KeyCase{"HighBytesUnsigned", Bytes({0xFF}), 34943 - (255 * 65536) % 34943}),
    [](const testing::TestParamInfo<KeyCase> &info) { return std::string(info.param.name); });

// The key computed one byte at a time, straight from its definition.
int32_t ReferenceKey(const QByteArray &bytes) {
    uint32_t r = 0;
    // The cast keeps 0xFF at 255 where char is signed.
    for (char byte : bytes) r = (r * 256 + static_cast<uint8_t>(byte)) % 34943;
    // r is at most 34942, so the product stays below 2^32, but it can exceed the range of int32_t;
    // hence the unsigned type.
    r = (r * 65536) % 34943;
    // Without the special case a remainder of 0 would give 34943 instead of 0.
    return r == 0 ? 0 : static_cast<int32_t>(34943 - r);
}

TEST(CrcCodeLength, AgreesWithTheBytewiseDefinitionForEveryLength) {
    QByteArray bytes;
    for (int length = 0; length <= 600; ++length) {
        ASSERT_EQ(crc_code(length, bytes.constData()), ReferenceKey(bytes)) << length;
        // Appended after the check, so the array holds exactly `length` bytes at each comparison.
        // As 151 is odd, 256 steps in a row produce every byte value.
        bytes.append(static_cast<char>(length * 151 + 7));
    }
}

TEST(CrcCodeLength, ReadsNothingForNegativeLength) {
    EXPECT_EQ(crc_code(-1, "abc"), 0);
    EXPECT_EQ(crc_code(0, nullptr), 0);
}

// Two different book paths with the same key, found by trying names.
std::pair<QByteArray, QByteArray> PathsWithEqualKeys() {
    std::map<int32_t, QByteArray> seen;
    for (int n = 0;; ++n) {
        const QByteArray path = "/var/mobile/Media/Comic/" + QByteArray::number(n) + ".zip";
        const auto [it, inserted] = seen.emplace(KeyOf(path), path);
        // On a repeated key emplace leaves the map as it was, and `it` points to the earlier path.
        if (!inserted) return {it->second, path};
    }
}

// A book path whose key is 0.
QByteArray PathWithKeyZero() {
    for (int n = 0;; ++n) {
        const QByteArray path = "/var/mobile/Media/Comic/" + QByteArray::number(n) + ".zip";
        if (KeyOf(path) == 0) return path;
    }
}

class PageTable : public testing::Test {
protected:
    // The table, its count and its marks are global, so they are reset on both sides of each test.
    void SetUp() override { ResetStoredState(); }
    void TearDown() override { ResetStoredState(); }

    // Fills the table with `count` entries of distinct keys 1, 2, ... and page 7.
    void fill(int count) {
        for (int i = 0; i < count; ++i) pageData[i] = {i + 1, 7};
        PagesCnt = count;
    }
};

TEST_F(PageTable, UnknownPathGivesKeyAndPageZero) {
    const PageEntry entry = GetPageData("/var/mobile/Media/Comic/A.zip");
    EXPECT_EQ(entry.key, 0);
    EXPECT_EQ(entry.page, 0);
}

TEST_F(PageTable, SetAppendsThenUpdatesOnlyThePage) {
    SetPageData("/var/mobile/Media/Comic/A.zip", 3);
    SetPageData("/var/mobile/Media/Comic/B.zip", kPageFinished);
    SetPageData("/var/mobile/Media/Comic/A.zip", 4);
    ASSERT_EQ(PagesCnt, 2);
    EXPECT_EQ(pageData[0].key, KeyOf(QByteArray("/var/mobile/Media/Comic/A.zip")));
    EXPECT_EQ(pageData[0].page, 4);
    EXPECT_EQ(pageData[1].page, kPageFinished);
    EXPECT_EQ(GetPageData("/var/mobile/Media/Comic/A.zip").page, 4);
    // Storing a page sets no mark; that is left to AddPageData.
    EXPECT_EQ(PagesAccCnt[0] + PagesAccCnt[1], 0);
}

TEST_F(PageTable, KeyZeroIsNeverRecorded) {
    const QByteArray path = PathWithKeyZero();
    // Key 0 is the answer for an unknown path, so an entry with that key could not be told from a
    // missing one.
    SetPageData(path.constData(), 5);
    AddPageData(path.constData());
    EXPECT_EQ(PagesCnt, 0);
}

TEST_F(PageTable, EqualKeysShareOneEntry) {
    const auto [first, second] = PathsWithEqualKeys();
    // An entry holds a key and no path, so books with equal keys read and overwrite each other's
    // page.
    SetPageData(first.constData(), 9);
    EXPECT_EQ(GetPageData(second.constData()).page, 9);
    SetPageData(second.constData(), kPageFinished);
    EXPECT_EQ(GetPageData(first.constData()).page, kPageFinished);
    AddPageData(second.constData());
    EXPECT_EQ(PagesCnt, 1);
}

TEST_F(PageTable, FullTableAddsNoPathButStillChangesEntries) {
    fill(kPageDataCapacity);
    const QByteArray path = "/var/mobile/Media/Comic/A.zip";
    // The filled keys run from 1 to the capacity; a larger key proves that the path is not in the
    // table yet.
    ASSERT_GT(KeyOf(path), kPageDataCapacity);
    SetPageData(path.constData(), 3);
    AddPageData(path.constData());
    EXPECT_EQ(PagesCnt, kPageDataCapacity);
    EXPECT_EQ(GetPageData(path.constData()).key, 0);

    // Makes the path known while the table stays full, so the same two calls now change the page
    // and the mark.
    pageData[500].key = KeyOf(path);
    SetPageData(path.constData(), 11);
    AddPageData(path.constData());
    EXPECT_EQ(pageData[500].page, 11);
    EXPECT_EQ(PagesAccCnt[500], 1);
}

TEST_F(PageTable, AddMarksKnownEntriesAndAppendsUnreadOnes) {
    SetPageData("/var/mobile/Media/Comic/A.zip", 2);
    AddPageData("/var/mobile/Media/Comic/B.zip");
    AddPageData("/var/mobile/Media/Comic/A.zip");
    ASSERT_EQ(PagesCnt, 2);
    // Adding a known book marks it but must not set its page back to unread.
    EXPECT_EQ(pageData[0].page, 2);
    EXPECT_EQ(pageData[1].page, kPageUnread);
    EXPECT_EQ(PagesAccCnt[0], 1);
    EXPECT_EQ(PagesAccCnt[1], 1);
}

TEST_F(PageTable, PruningKeepsOrderAndZeroesTheFreedSlots) {
    fill(6);
    // Slots 0, 2 and 3 hold keys 1, 3 and 4, which move up to slots 0 to 2 in that order.
    for (int i : {0, 2, 3}) PagesAccCnt[i] = 1;
    RefreshPageData();
    ASSERT_EQ(PagesCnt, 3);
    EXPECT_EQ(pageData[0].key, 1);
    EXPECT_EQ(pageData[1].key, 3);
    EXPECT_EQ(pageData[2].key, 4);
    // The combined value is 0 only if both key and page are 0.
    for (int i = 3; i < 6; ++i) EXPECT_EQ(pageData[i].key | pageData[i].page, 0) << i;
}

TEST_F(PageTable, PruningAFullTableEmptiesIt) {
    fill(kPageDataCapacity);
    // No entry is marked, so all are dropped; the last slot shows that clearing reaches the end of
    // the array.
    RefreshPageData();
    EXPECT_EQ(PagesCnt, 0);
    EXPECT_EQ(pageData[0].key, 0);
    EXPECT_EQ(pageData[kPageDataCapacity - 1].key, 0);
}

}  // namespace
