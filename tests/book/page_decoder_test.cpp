/*
 * Builds small books in memory, decodes single pages from them and checks the status, the size in
 * points, the bitmap in pixels and the state carried to the next page. Most tests go through
 * decodePage, which opens the archive, lists its pages and hands one to DecodeBookPage. The caller
 * owns the PageDecodeState: a test that passes the same one again checks how a page is compared
 * with the one before it, and a fresh one makes a decode independent. Tables cover the fit rules
 * and the refusals, and the tests after them cover locating members, a spent search budget and
 * images cut short.
 */
#include "page_decoder.h"

#include <gtest/gtest.h>

#include "hostile_books.h"
#include "page_images.h"
#include "zip_archive.h"
#include "zip_builder.h"

namespace {

struct Decoding {
    PageReadStatus status;
    PageImage page;
};

// Decodes page `index` of the archive, carrying `state` from call to call.
Decoding decodePage(QByteArray archive, size_t index, int orient, bool fitScreen,
                    PageDecodeState &state) {
    unzFile handle = OpenMemoryArchive(&archive);
    EXPECT_NE(handle, nullptr);
    ZipArchive zipfile(handle);
    const std::vector<BookPage> pages = ReadPageList(zipfile);
    EXPECT_LT(index, pages.size());
    // Starts as a failure, so an index past the list comes back as Missing with an empty page. The
    // check above only records its failure and runs on, which is why the access is guarded again
    // below.
    Decoding result{PageReadStatus::Missing, {}};
    if (index < pages.size()) {
        result.status =
            DecodeBookPage(zipfile, pages[index], {orient, fitScreen}, state, result.page);
    }
    return result;
}

QByteArray singlePage(const QByteArray &data) {
    return ZipBuilder().add("page", data).bytes();
}

Decoding decodeOnly(const QByteArray &data, int orient, bool fitScreen, PageDecodeState &state) {
    return decodePage(singlePage(data), 0, orient, fitScreen, state);
}

// The flag is 1 where the page's size in points was changed by the fit or the limit, and 0 where
// the image keeps its own size, even if its bitmap is smaller.
struct SizeCase {
    const char *name;
    const char *format;
    QSize image;
    int orient;
    bool fitScreen;
    QSize shown;   // in points
    QSize bitmap;  // in pixels, at one pixel per point and the fit zoom
    signed char flag;
};

class DecodeSizeTest : public testing::TestWithParam<SizeCase> {};

TEST_P(DecodeSizeTest, RedrawsAsTheFitRulesSay) {
    const SizeCase &c = GetParam();
    // An unlikely size that no row uses, so it shows whether the decode left the state alone or
    // overwrote it. Starting toResize at true lets the fit rows prove that it is cleared.
    const CGSize previous{123, 456};
    PageDecodeState state{previous, true};
    const Decoding d = decodeOnly(MakePage(c.image, 7, c.format), c.orient, c.fitScreen, state);
    ASSERT_EQ(d.status, PageReadStatus::Read);
    EXPECT_EQ(d.page.size, CGSizeMake(c.shown.width(), c.shown.height()));
    EXPECT_EQ(d.page.bitmap.size(), c.bitmap);
    EXPECT_EQ(d.page.flag, c.flag);
    if (c.flag == 1) {
        EXPECT_EQ(d.page.bitmap.format(), QImage::Format_ARGB32_Premultiplied);
    }
    const CGSize image{float(c.image.width()), float(c.image.height())};
    // Fit mode keeps the previous size and clears toResize. Otherwise the image's own size is
    // stored, not the limited one, and toResize is set because every such row differs from 123 x
    // 456.
    EXPECT_EQ(state.imagesize, c.fitScreen ? previous : image);
    EXPECT_EQ(state.toResize, !c.fitScreen);
}

// In orientation 1 a page is fitted to 320 x 480: 600 x 1200 becomes 240 x 480, while 700 x 1000,
// whose exact fit is 320 x 457, is stretched to fill. Outside fit mode a side of 1391 is brought
// to 1000 and one of 1390 is kept. Fractions are dropped there, so 1391 x 1000 shows as 1000 x
// 718. Its bitmap uses the zoom 480 / 718 = 0.6685, and 668.5 is rounded to 669.
INSTANTIATE_TEST_SUITE_P(
    Table, DecodeSizeTest,
    testing::Values(
        SizeCase{"fit_o1_screen_shape", "jpeg", {800, 1200}, 1, true, {320, 480}, {320, 480}, 1},
        SizeCase{
            "fit_o1_close_shape_stretched", "png", {700, 1000}, 1, true, {320, 480}, {320, 480}, 1},
        SizeCase{"fit_o1_narrow", "webp", {600, 1200}, 1, true, {240, 480}, {240, 480}, 1},
        // Enlarged in points, but no bitmap is larger than the image itself.
        SizeCase{"fit_o1_small_enlarged", "png", {100, 100}, 1, true, {320, 320}, {100, 100}, 1},
        SizeCase{"fit_o1_spread", "jpeg", {800, 600}, 1, true, {640, 480}, {640, 480}, 1},
        SizeCase{"fit_o3_spread", "jpeg", {800, 600}, 3, true, {960, 720}, {800, 600}, 1},
        SizeCase{"fit_o3_page", "webp", {800, 1200}, 3, true, {480, 720}, {480, 720}, 1},
        SizeCase{"fit_o4_page", "png", {800, 1200}, 4, true, {480, 720}, {480, 720}, 1},
        // Outside the fit mode the page is fitted by its zoom: 0.48 for 666 x 1000.
        SizeCase{"limit_tall", "jpeg", {2000, 3000}, 1, false, {666, 1000}, {320, 480}, 1},
        SizeCase{"limit_wide", "png", {3000, 2000}, 3, false, {1000, 666}, {960, 639}, 1},
        // A page wider than high fills the screen's height.
        SizeCase{"limit_just_above", "webp", {1391, 1000}, 1, false, {1000, 718}, {669, 480}, 1},
        SizeCase{"limit_square_at_1390_kept",
                 "jpeg",
                 {1390, 1390},
                 1,
                 false,
                 {1390, 1390},
                 {320, 320},
                 0},
        SizeCase{"small_kept", "webp", {800, 1200}, 2, false, {800, 1200}, {320, 480}, 0},
        SizeCase{"fit_o1_odd_jpeg", "jpeg", {801, 1203}, 1, true, {320, 480}, {320, 480}, 1},
        SizeCase{"limit_odd_jpeg", "jpeg", {2001, 3001}, 1, false, {666, 1000}, {320, 480}, 1},
        SizeCase{"limit_jpeg_eighth", "jpeg", {8000, 3000}, 1, false, {1000, 375}, {1280, 480}, 1}),
    [](const testing::TestParamInfo<SizeCase> &info) { return std::string(info.param.name); });

TEST(DecodeStateTest, ToResizeFollowsTheSizeOfEachPage) {
    const struct {
        QSize size;
        bool toResize;
    } steps[] = {
        {{800, 1200}, true},   // the first decode: the previous size is 0 x 0
        {{800, 1200}, false},  // the same size
        {{760, 1200}, true},   // 760 / 800 is 0.95 in single precision, below 0.95 in double
        {{800, 1200}, true},   // 800 / 760 = 1.0526
        {{810, 1210}, false},  // within 5 percent every way
        {{400, 600}, true},    // the same shape at half the size
    };
    // One state runs through all steps, so each row is judged against the row before it and their
    // order matters.
    PageDecodeState state;
    for (const auto &step : steps) {
        // Fit mode must be off, since it would neither store the size nor set toResize. A failed
        // decode ends the test because later steps would compare with a stale size.
        ASSERT_EQ(decodeOnly(MakePage(step.size, 1, "png"), 1, false, state).status,
                  PageReadStatus::Read);
        EXPECT_EQ(state.toResize, step.toResize) << step.size.width() << "x" << step.size.height();
        // The size is stored even when toResize is false: after 810 x 1210 the next page is
        // compared with that size, not with 800 x 1200.
        EXPECT_EQ(state.imagesize, CGSizeMake(step.size.width(), step.size.height()));
    }
}

TEST(DecodeStateTest, FitScreenClearsToResizeAndKeepsTheSize) {
    // Outside fit mode 760 to 800 is a change large enough to set toResize, so a false result
    // comes from the fit mode and not from similar sizes.
    PageDecodeState state{{760, 1200}, true};
    ASSERT_EQ(decodeOnly(MakePage({800, 1200}, 1, "png"), 1, true, state).status,
              PageReadStatus::Read);
    EXPECT_FALSE(state.toResize);
    EXPECT_EQ(state.imagesize, CGSizeMake(760, 1200));
}

// Brings a valid JPEG to exactly the given size, so cases can sit on both sides of the byte limit:
// 2097152 is read, 2097153 is refused. The size must not be below that of the bare JPEG, or the
// padding count turns negative.
QByteArray paddedJpeg(qsizetype size) {
    QByteArray jpeg = MakePage({64, 96}, 2, "jpeg");
    return jpeg + QByteArray(size - jpeg.size(), '\0');  // decoders stop at the end marker
}

// The archive with its first member's compressed bytes overwritten: inflating it fails.
QByteArray brokenDeflateStream() {
    QByteArray archive =
        ZipBuilder().add("page", MakePage({200, 300}, 3, "png") + QByteArray(5000, 'z')).bytes();
    // Holds only for the four-letter name "page" and a header without an extra field; a longer
    // name would shift the start of the data.
    const int dataStart = 30 + 4;  // local header, name, no extra field
    // The low three bits of the first 0xFF announce a last block of the reserved type 3, so
    // inflating fails at once. The central directory behind the data stays whole, and the page is
    // still listed and located.
    archive.replace(dataStart, 64, QByteArray(64, '\xFF'));
    return archive;
}

struct StatusCase {
    const char *name;
    QByteArray archive;
    PageReadStatus expected;
};

class DecodeStatusTest : public testing::TestWithParam<StatusCase> {};

TEST_P(DecodeStatusTest, GivesTheResultAndKeepsTheStateUnlessDecoded) {
    const StatusCase &c = GetParam();
    PageDecodeState state{{500, 700}, true};
    const Decoding d = decodePage(c.archive, 0, 1, false, state);
    EXPECT_EQ(d.status, c.expected);
    // The next page is compared with this state, so a page that gave no image must leave it as it
    // was. DecodeSizeTest checks what a successful decode stores.
    if (c.expected != PageReadStatus::Read) {
        EXPECT_EQ(state.imagesize, CGSizeMake(500, 700));
        EXPECT_TRUE(state.toResize);
        EXPECT_TRUE(d.page.bitmap.isNull());
    }
}

// Truncated covers three causes: a member shorter than its declared size, a deflate stream that
// breaks, and a whole member whose PNG ends early. The sizes 100000 x 100000 multiply to 10^10,
// which does not fit in 32 bits, so the bound has to hold without the product wrapping.
INSTANTIATE_TEST_SUITE_P(
    Table, DecodeStatusTest,
    testing::Values(
        StatusCase{"text_member", singlePage("Chapter notes, not a picture."),
                   PageReadStatus::NoSignature},
        StatusCase{"page_of_exactly_2mib", singlePage(paddedJpeg(2097152)), PageReadStatus::Read},
        StatusCase{"page_over_2mib", singlePage(paddedJpeg(2097153)),
                   PageReadStatus::OverByteLimit},
        StatusCase{
            "member_truncated",
            ZipBuilder()
                .add({.name = "page", .data = MakePage({64, 96}, 1, "png"), .declaredSize = 100000})
                .bytes(),
            PageReadStatus::Truncated},
        StatusCase{"deflate_stream_broken", brokenDeflateStream(), PageReadStatus::Truncated},
        StatusCase{"png_cut_off", singlePage(MakePage({64, 96}, 1, "png").left(200)),
                   PageReadStatus::Truncated},
        StatusCase{"jpeg_of_too_many_scans", singlePage(JpegWithScans({96, 64}, 200)),
                   PageReadStatus::TooManyScans},
        StatusCase{"png_declaring_10_gigapixels", singlePage(PngDeclaringSize({100000, 100000})),
                   PageReadStatus::OverPixelBound},
        StatusCase{"png_declaring_just_over_64_megapixels",
                   singlePage(PngDeclaringSize({8193, 8192})), PageReadStatus::OverPixelBound},
        StatusCase{"deflated_jpeg", singlePage(MakePage({64, 96}, 1, "jpeg")),
                   PageReadStatus::Read},
        StatusCase{
            "stored_png",
            ZipBuilder()
                .add({.name = "page", .data = MakePage({64, 96}, 1, "png"), .deflated = false})
                .bytes(),
            PageReadStatus::Read}),
    [](const testing::TestParamInfo<StatusCase> &info) { return std::string(info.param.name); });

// A file this small passes any check on bytes, so only its declared dimensions can get it refused.
TEST(DecodeBookPageTest, HostileHeaderFileIsTiny) {
    EXPECT_LE(PngDeclaringSize({100000, 100000}).size(), 100);
}

TEST(DecodeBookPageTest, UnlocatableMemberIsMissing) {
    QByteArray archive = singlePage(MakePage({64, 96}, 1, "png"));
    unzFile handle = OpenMemoryArchive(&archive);
    ASSERT_NE(handle, nullptr);
    ZipArchive zipfile(handle);
    PageDecodeState state;
    PageImage out;
    // The name is that of the real member and only the position is wrong, so Missing shows that a
    // page is found by its position, not by its name.
    const BookPage gone{"page", {999999, 7}};
    EXPECT_EQ(DecodeBookPage(zipfile, gone, {1, true}, state, out), PageReadStatus::Missing);
    ZipArchive none(nullptr);
    EXPECT_EQ(DecodeBookPage(none, gone, {1, true}, state, out), PageReadStatus::Missing);
}

// A search that has spent its budget on look-alikes reads no more members whole.
TEST(DecodeBookPageTest, ASpentSearchReadsNoImage) {
    QByteArray archive = singlePage(MakePage({64, 96}, 1, "png"));
    ZipArchive zipfile(OpenMemoryArchive(&archive));
    const BookPage page = ReadPageList(zipfile).at(0);
    PageSearch search;
    // Uses up the whole budget before the first read. The second read, without a search, succeeds
    // on the same page, so the refusal came from the budget and not from the member.
    search.wasted(kPageSearchBudgetBytes);
    QByteArray data;
    EXPECT_EQ(ReadPageData(zipfile, page, data, &search), PageReadStatus::SearchSpent);
    EXPECT_EQ(ReadPageData(zipfile, page, data), PageReadStatus::Read);
}

TEST(DecodeBookPageTest, LocatesEveryPageOfALongBook) {
    ZipBuilder builder;
    for (int i = 0; i < 1000; ++i) {
        // Neighbouring pages differ in width, so landing one member off is noticed: index 998 is
        // 10 + 48 = 58 wide and index 999 is 59. Names from 1000 to 1999 have equal length, so
        // sorting them as text keeps the order of the numbers.
        builder.add(QByteArray::number(1000 + i) + ".png", MakePage({10 + i % 50, 20}, i, "png"));
    }
    const QByteArray archive = builder.bytes();
    for (size_t index : {0, 1, 500, 998, 999}) {
        PageDecodeState state;
        const Decoding d = decodePage(archive, index, 1, false, state);
        ASSERT_EQ(d.status, PageReadStatus::Read);
        EXPECT_EQ(d.page.ownSize.width, 10 + int(index) % 50);
    }
}

TEST(DecodeBookPageTest, CutImagesNeverCrash) {
    const QByteArray pages[] = {MakePage({300, 200}, 5, "jpeg"), MakePage({300, 200}, 5, "png"),
                                MakePage({300, 200}, 5, "webp")};
    for (const QByteArray &image : pages) {
        // The step makes at most 23 cuts of each image and is never zero, so the loop ends. For
        // 2300 bytes it is 101, with cuts at 1, 102 and so on up to 2223.
        for (qsizetype cut = 1; cut < image.size(); cut += image.size() / 23 + 1) {
            PageDecodeState state;
            const Decoding d = decodeOnly(image.left(cut), 1, true, state);
            // Either outcome is accepted for a cut image. If it does decode, its size must come
            // from the full 300 x 200 in the header: 480 high and 300 / 200 * 480 = 720 wide.
            if (d.status == PageReadStatus::Read) {
                EXPECT_EQ(d.page.size, CGSizeMake(720, 480));  // a spread, fitted
            }
        }
    }
}

}  // namespace
