// Books made by hand to cost a reader time or memory, or to trip its reading of the zip format:
// each is read as the viewer reads a book (its page list, then a search from the first page for
// one that decodes), and stays within the bound that holds it.

#include <gtest/gtest.h>

#include <QtEndian>
#include <atomic>
#include <thread>

#include "area_scale.h"
#include "decode_budget.h"
#include "hostile_books.h"
#include "image_signature.h"
#include "page_decoder.h"
#include "page_images.h"
#include "page_list.h"
#include "zip_archive.h"
#include "zip_builder.h"

namespace {

constexpr qsizetype kLookAlikeBytes = 2 << 20;

// What reading a book gives: the pages listed, the first that decodes (-1 when none does) and
// what the search spent on pages that did not.
struct BookRead {
    size_t pages = 0;
    int found = -1;
    qint64 wasted = 0;
};

BookRead readBook(QByteArray bytes) {
    BookRead read;
    unzFile handle = OpenMemoryArchive(&bytes);
    if (handle == nullptr) return read;
    ZipArchive archive(handle, MemoryReadAt(&bytes));
    const std::vector<BookPage> pages = ReadPageList(archive);
    read.pages = pages.size();
    PageSearch search;
    PageDecodeState state;
    for (size_t i = 0; i < pages.size() && read.found < 0; ++i) {
        PageImage image;
        const PageReadStatus status =
            DecodeBookPage(archive, pages[i], {1, true}, state, image, &search);
        if (status == PageReadStatus::Read) read.found = int(i);
    }
    read.wasted = search.wastedBytes();
    return read;
}

QByteArray page() {
    return MakePage({60, 90}, 1, "png");
}

QByteArray scansAfter(int segments, const QByteArray &bytes) {
    return ZipBuilder()
        .add("page.jpg", JpegWithBytesAfter(JpegWithScans({96, 64}, 13000), segments, bytes))
        .bytes();
}

// A member of 2 MiB that starts as `head` and is zeros after it.
QByteArray lookAlike(const QByteArray &head) {
    return head + QByteArray(kLookAlikeBytes - head.size(), '\0');
}

// A PNG's signature and a sound header chunk, then zeros where its chunks should be.
QByteArray pngLookAlike() {
    QByteArray head = PngDeclaringSize({600, 900});
    head.truncate(8 + 8 + 13 + 4);
    return lookAlike(head);
}

struct HostileCase {
    const char *name;
    QByteArray (*book)();
    size_t pages;
    int found;
};

class HostileBookTest : public testing::TestWithParam<HostileCase> {};

TEST_P(HostileBookTest, ReadsWithinItsBounds) {
    const HostileCase &c = GetParam();
    const BookRead read = readBook(c.book());
    EXPECT_EQ(read.pages, c.pages);
    EXPECT_EQ(read.found, c.found);
    EXPECT_LE(read.wasted, kPageSearchBudgetBytes + kLookAlikeBytes);
}

const HostileCase kHostileBooks[] = {
    // A JPEG of 13,000 scans whose segments hide behind bytes the decoder skips.
    {"jpeg_scans_behind_a_zero_after_the_start", [] { return scansAfter(0, "\0"); }, 1, -1},
    {"jpeg_scans_behind_a_zero_after_app0", [] { return scansAfter(1, QByteArray(1, 0)); }, 1, -1},
    {"jpeg_scans_behind_stray_bytes", [] { return scansAfter(1, "stray"); }, 1, -1},
    {"jpeg_scans_behind_fill_bytes", [] { return scansAfter(1, "\xFF\xFF\xFF"); }, 1, -1},
    {"jpeg_stray_bytes_before_a_sound_frame",
     [] {
         const QByteArray jpeg = JpegWithScans({96, 64}, 10);
         return ZipBuilder().add("page.jpg", JpegWithBytesAfter(jpeg, 1, "\0\0")).bytes();
     },
     1, 0},
    // 2,000 records sharing one member of 2 MiB that only starts like an image: its header is
    // refused on its first bytes, and the page after them is found.
    {"look_alike_bmp", [] { return SharedMemberBook(2000, lookAlike("BM"), "page-", page()); },
     2001, 2000},
    {"look_alike_jpeg",
     [] { return SharedMemberBook(2000, lookAlike("\xFF\xD8\xFF"), "page-", page()); }, 2001, 2000},
    {"look_alike_xpm",
     [] { return SharedMemberBook(2000, lookAlike("/* XPM */"), "page-", page()); }, 2001, 2000},
    // Members whose header is sound but whose data is not: a few are read and tried, the rest
    // of a search past its budget are not, and the search ends with the book.
    {"png_look_alikes_within_the_budget",
     [] { return SharedMemberBook(4, pngLookAlike(), "page-", page()); }, 5, 4},
    {"png_look_alikes_past_the_budget",
     [] { return SharedMemberBook(2000, pngLookAlike(), "page-", page()); }, 2001, -1},
    // Directories past the page list's bounds: the first members are pages, the rest are not.
    {"records_past_the_member_bound", [] { return SharedZerosBook(kMaxBookMembers + 100, 16); },
     size_t(kMaxBookMembers), -1},
    {"names_past_the_name_bound", [] { return LongNamesBook(100, 60000); },
     size_t(kMaxPageNameBytes / 60000), -1},
    // Directory records giving their fields in the zip64 extra field.
    {"zip64_size", [] { return Zip64FieldsBook(page(), {.size = true}); }, 2, 1},
    {"zip64_packed_size", [] { return Zip64FieldsBook(page(), {.packedSize = true}); }, 2, 1},
    {"zip64_offset", [] { return Zip64FieldsBook(page(), {.offset = true}); }, 2, 1},
    {"zip64_every_field",
     [] { return Zip64FieldsBook(page(), {.size = true, .packedSize = true, .offset = true}); }, 2,
     1},
};

INSTANTIATE_TEST_SUITE_P(Table, HostileBookTest, testing::ValuesIn(kHostileBooks),
                         [](const testing::TestParamInfo<HostileCase> &info) {
                             return std::string(info.param.name);
                         });

bool acceptEvery(const QByteArray &, qint64) {
    return true;
}

// Records pointing at one member whose first bytes were refused are refused without opening it
// again, but only for the same check of the same bytes: another check, or another member, is
// read as ever.
TEST(SharedMemberTest, ARefusalHoldsOnlyForTheSameRecordFieldsAndCheck) {
    QByteArray bytes = SharedMemberBook(3, lookAlike("BM"), "page-", page());
    unzFile handle = OpenMemoryArchive(&bytes);
    ASSERT_NE(handle, nullptr);
    ZipArchive archive(handle, MemoryReadAt(&bytes));
    const std::vector<BookPage> pages = archive.members();
    ASSERT_EQ(pages.size(), 4u);
    QByteArray data;
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(archive.readWithin(pages[i].position, kLookAlikeBytes, 256, MayBeImage, data),
                  MemberRead::Refused);
        EXPECT_EQ(data, lookAlike("BM").first(256));
    }
    EXPECT_EQ(archive.readWithin(pages[1].position, kLookAlikeBytes - 1, 256, MayBeImage, data),
              MemberRead::OverLimit);
    EXPECT_EQ(archive.readWithin(pages[2].position, kLookAlikeBytes, 256, acceptEvery, data),
              MemberRead::Read);
    EXPECT_EQ(data, lookAlike("BM"));
    EXPECT_EQ(archive.readWithin(pages[3].position, kLookAlikeBytes, 256, MayBeImage, data),
              MemberRead::Read);
    EXPECT_EQ(data, page());
}

TEST(DecodeBudgetTest, AHoldWaitsUntilTheBudgetHasRoom) {
    constexpr qint64 kMoreThanHalf = kDecodeBudgetBytes / 2 + 1;
    std::atomic<bool> firstGivenBack = false;
    std::atomic<bool> secondSawFirstGivenBack = false;
    std::thread second;
    {
        const DecodeHold first(kMoreThanHalf);
        second = std::thread([&] {
            const DecodeHold hold(kMoreThanHalf);
            secondSawFirstGivenBack = firstGivenBack.load();
        });
        firstGivenBack = true;
    }
    second.join();
    EXPECT_TRUE(secondSawFirstGivenBack);
    EXPECT_LE(DecodeBudgetPeak(), kDecodeBudgetBytes);
}

TEST(DecodeBudgetTest, DecodesOnThreeThreadsAtOnceStayWithinTheBudget) {
    const QByteArray png = MakePage({4096, 4096}, 1, "png");
    std::atomic<int> decoded = 0;
    std::vector<std::thread> threads;
    for (int i = 0; i < 3; ++i) {
        threads.emplace_back([&] {
            PageImage out;
            if (DecodePageData(png, {1, false}, out) == PageReadStatus::Read) ++decoded;
        });
    }
    for (std::thread &thread : threads) thread.join();
    EXPECT_EQ(decoded, 3);
    EXPECT_LE(DecodeBudgetPeak(), kDecodeBudgetBytes);
}

struct ScaleCase {
    const char *name;
    QImage::Format format;
    QSize size;
};

class AreaScaleTest : public testing::TestWithParam<ScaleCase> {};

// Every pixel format is made smaller as Qt's smooth scaling of its 32-bit copy makes it.
TEST_P(AreaScaleTest, MatchesQtsSmoothScaling) {
    const ScaleCase &c = GetParam();
    const QImage image = DrawPage({300, 450}, 7, PageLook::Textured).convertToFormat(c.format);
    const QImage ours = AreaScaledDown(image, c.size);
    const QImage qts = image.convertToFormat(QImage::Format_ARGB32_Premultiplied)
                           .scaled(c.size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    ASSERT_EQ(ours.size(), c.size);
    ASSERT_EQ(ours.format(), QImage::Format_ARGB32_Premultiplied);
    qint64 difference = 0;
    for (int y = 0; y < c.size.height(); ++y) {
        const auto *a = reinterpret_cast<const QRgb *>(ours.constScanLine(y));
        const auto *b = reinterpret_cast<const QRgb *>(qts.constScanLine(y));
        for (int x = 0; x < c.size.width(); ++x) {
            difference +=
                std::abs(qGray(a[x]) - qGray(b[x])) + std::abs(qAlpha(a[x]) - qAlpha(b[x]));
        }
    }
    EXPECT_LE(double(difference) / (c.size.width() * c.size.height()), 4.0);
}

INSTANTIATE_TEST_SUITE_P(
    Table, AreaScaleTest,
    testing::Values(ScaleCase{"grey", QImage::Format_Grayscale8, {120, 180}},
                    ScaleCase{"grey_uneven", QImage::Format_Grayscale8, {97, 131}},
                    ScaleCase{"grey16", QImage::Format_Grayscale16, {120, 180}},
                    ScaleCase{"paletted", QImage::Format_Indexed8, {97, 131}},
                    ScaleCase{"one_bit", QImage::Format_Mono, {120, 180}},
                    ScaleCase{"rgb888", QImage::Format_RGB888, {97, 131}},
                    ScaleCase{"rgba64", QImage::Format_RGBA64, {120, 180}},
                    ScaleCase{"same_size", QImage::Format_Grayscale8, {300, 450}},
                    ScaleCase{"one_pixel", QImage::Format_Grayscale8, {1, 1}}),
    [](const testing::TestParamInfo<ScaleCase> &info) { return std::string(info.param.name); });

}  // namespace
