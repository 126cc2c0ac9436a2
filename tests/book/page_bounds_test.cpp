// Pages that would cost the reader unbounded time or memory: each is refused or bounded before
// it is decoded, and real pages keep decoding as before.

#include <gtest/gtest.h>

#include "hostile_books.h"
#include "image_signature.h"
#include "jpeg_markers.h"
#include "page_decoder.h"
#include "page_images.h"
#include "zip_archive.h"
#include "zip_builder.h"

namespace {

QByteArray singlePage(const QByteArray &data) {
    return ZipBuilder().add("page", data).bytes();
}

// Reads page `index` of `archive`: its status and the bytes read.
PageReadStatus readPage(QByteArray archive, size_t index, QByteArray &data) {
    // The handle is given the address of the by-value parameter, so the bytes have to outlive it.
    // A parameter is destroyed after the function's locals, which means zipfile goes first.
    unzFile handle = OpenMemoryArchive(&archive);
    EXPECT_NE(handle, nullptr);
    ZipArchive zipfile(handle);
    const std::vector<BookPage> pages = ReadPageList(zipfile);
    // EXPECT_LT records a failure but does not stop, and ASSERT_LT cannot be used in a function
    // that returns a value. The at() below therefore throws for a bad index instead of reading
    // past the list.
    EXPECT_LT(index, pages.size());
    const PageReadStatus status = ReadPageData(zipfile, pages.at(index), data);
    return status;
}

// Takes a lone page through the whole path, from archive to page list to decoder, with a fresh
// state, so the result depends on the page's bytes and the request alone.
PageReadStatus decodeOnly(const QByteArray &page, const PageDecodeRequest &request,
                          PageImage &out) {
    QByteArray archive = singlePage(page);
    ZipArchive zipfile(OpenMemoryArchive(&archive));
    PageDecodeState state;
    const PageReadStatus status =
        DecodeBookPage(zipfile, ReadPageList(zipfile).at(0), request, state, out);
    return status;
}

struct ScanCase {
    const char *name;
    int scans;
    PageReadStatus expected;
};

class JpegScanTest : public testing::TestWithParam<ScanCase> {};

TEST_P(JpegScanTest, AJpegOfTooManyScansIsNoImage) {
    const ScanCase &c = GetParam();
    const QByteArray jpeg = JpegWithScans({96, 64}, c.scans);
    // The count saturates one above the bound: 10 scans give 10, while 13000 give kMaxJpegScans +
    // 1. That one extra is enough to tell "at the bound" from "too many", and the walk need not go
    // on.
    EXPECT_EQ(InspectJpeg(jpeg).scans, std::min(c.scans, kMaxJpegScans + 1));
    PageImage out;
    EXPECT_EQ(decodeOnly(jpeg, {1, true}, out), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Table, JpegScanTest,
    testing::Values(ScanCase{"encoder_progression", 10, PageReadStatus::Read},
                    ScanCase{"at_the_bound", kMaxJpegScans, PageReadStatus::Read},
                    ScanCase{"one_above", kMaxJpegScans + 1, PageReadStatus::TooManyScans},
                    ScanCase{"thirteen_thousand", 13000, PageReadStatus::TooManyScans}),
    [](const testing::TestParamInfo<ScanCase> &info) { return std::string(info.param.name); });

TEST(JpegMarkersTest, TheScanWalkOfAHostileBookStopsAtTheBound) {
    const QByteArray jpeg = JpegWithScans({96, 64}, 13000);
    // Below 2 MiB the page passes the byte limit, so its scans are what must get it refused. The
    // archive check shows how little a book has to weigh to carry such a page.
    EXPECT_LT(jpeg.size(), 2 * 1024 * 1024);
    EXPECT_LT(singlePage(jpeg).size(), 64 * 1024);  // it deflates to a few kilobytes
    const JpegLayout layout = InspectJpeg(jpeg);
    EXPECT_TRUE(layout.progressive);
    EXPECT_EQ(layout.scans, kMaxJpegScans + 1);
}

TEST(JpegMarkersTest, CoefficientBufferFollowsTheSampling) {
    // Qt writes 4:2:0: a full-size luma plane and two quarter-size chroma planes, in blocks.
    const JpegLayout layout = InspectJpeg(JpegWithScans({96, 64}, 10));
    // For 96 x 64 this is 6144 luma and 2 x 1536 chroma coefficients, 9216 in all, at two bytes
    // each: 18432 bytes. Both sides are multiples of 16, so no padding blocks add to the sum.
    EXPECT_EQ(layout.coefficientBytes, (96 * 64 + 2 * 48 * 32) * 2);
    const QByteArray sequential = MakePage({96, 64}, 1, "jpeg");
    EXPECT_FALSE(InspectJpeg(sequential).progressive);
    // A sequential JPEG can be decoded row by row, so no buffer for the whole image is counted.
    EXPECT_EQ(InspectJpeg(sequential).coefficientBytes, 0);
    EXPECT_EQ(InspectJpeg(sequential).scans, 1);
}

TEST(PageBoundsTest, DeclaredSizesAboveTheDecodeBoundAreNoImages) {
    PageImage out;
    // 4097 x 4096 32-bit pixels are just above the 64 MiB one decode may take.
    EXPECT_EQ(decodeOnly(PngDeclaringSize({4097, 4096}), {1, true}, out),
              PageReadStatus::OverPixelBound);
}

// The fit brings the height to 480 points and the width to 2900 / 10 * 480 = 139200. A bitmap of
// that size at four bytes a pixel would take about 267 MB, so the size in points and the size in
// pixels have to stay separate.
TEST(PageBoundsTest, AThinStripFittedToTheScreenKeepsASmallBitmap) {
    PageImage out;
    ASSERT_EQ(decodeOnly(MakePage({2900, 10}, 1, "png"), {1, true}, out), PageReadStatus::Read);
    EXPECT_EQ(out.size, CGSizeMake(139200, 480));   // the fit rules' size, in points
    EXPECT_EQ(out.bitmap.size(), QSize(2900, 10));  // never above the image itself
}

// The size is in points and own is the image's size in pixels; ratio is device pixels per point.
// The wanted bitmap is size times zoom times ratio, before the caps apply.
struct BitmapCase {
    const char *name;
    CGSize size;
    CGSize own;
    float zoom;
    qreal ratio;
    QSize expected;
};

class PageBitmapSizeTest : public testing::TestWithParam<BitmapCase> {};

TEST_P(PageBitmapSizeTest, CoversTheDevicePixelsWithinTheBounds) {
    const BitmapCase &c = GetParam();
    EXPECT_EQ(PageBitmapSize(c.size, c.own, c.zoom, c.ratio), c.expected);
}

// Caps shrink both sides by one factor and drop fractions: 320 x 480 at zoom 2 and ratio 2 wants
// 1280 x 1920, and an own size of 700 x 1000 allows 1000 / 1920 of that, giving 666 x 1000. Zoomed
// points are rounded before the ratio applies: 666 * 0.48 = 319.68 becomes 320, then 640, where
// rounding last would give 639. The memory case wants 7680 x 2880 and gets 8/15 of each side. In
// the last case both sides round to 0 and are raised to 1.
INSTANTIATE_TEST_SUITE_P(
    Table, PageBitmapSizeTest,
    testing::Values(
        BitmapCase{"scale_1", {320, 480}, {800, 1200}, 1.0f, 1.0, {320, 480}},
        BitmapCase{"scale_2", {320, 480}, {800, 1200}, 1.0f, 2.0, {640, 960}},
        BitmapCase{"scale_1_75", {320, 480}, {800, 1200}, 1.0f, 1.75, {560, 840}},
        BitmapCase{"pinched", {320, 480}, {1600, 2400}, 2.0f, 2.0, {1280, 1920}},
        BitmapCase{"own_size_caps", {320, 480}, {800, 1200}, 2.0f, 2.0, {800, 1200}},
        BitmapCase{"own_size_caps_a_stretch", {320, 480}, {700, 1000}, 2.0f, 2.0, {666, 1000}},
        BitmapCase{
            "zoom_in_points_rounds_first", {666, 1000}, {2000, 3000}, 0.48f, 2.0, {640, 960}},
        BitmapCase{"memory_bound_caps", {1280, 480}, {8000, 3000}, 2.0f, 3.0, {4096, 1536}},
        BitmapCase{"strip", {139200, 480}, {2900, 10}, 1.0f, 2.0, {2900, 10}},
        BitmapCase{"never_empty", {320, 480}, {1, 1000}, 0.001f, 1.0, {1, 1}}),
    [](const testing::TestParamInfo<BitmapCase> &info) { return std::string(info.param.name); });

// The book is held as a function, so it is built when its test runs and not while the table is
// being registered. Lambdas without captures convert to this pointer type.
struct SkipCase {
    const char *name;
    QByteArray (*book)();
};

class SkipTest : public testing::TestWithParam<SkipCase> {};

// A member that is no image is read only as far as its first bytes.
TEST_P(SkipTest, ANonImageCostsAHeaderRead) {
    QByteArray data;
    EXPECT_EQ(readPage(GetParam().book(), 1, data), PageReadStatus::NoSignature);
    EXPECT_LE(data.size(), kImageSignatureBytes);
}

INSTANTIATE_TEST_SUITE_P(
    Table, SkipTest,
    testing::Values(SkipCase{"shared_run_of_zeros", [] { return SharedZerosBook(70000, 2 << 20); }},
                    SkipCase{"text_members", [] { return TextMembersBook(3); }}),
    [](const testing::TestParamInfo<SkipCase> &info) { return std::string(info.param.name); });

TEST(SkipTest, EveryEntryOfAZip64DirectoryIsListed) {
    // A classic zip end record counts entries in 16 bits. 70000 does not fit, and a count cut to
    // that width would list only 70000 - 65536 = 4464 pages.
    QByteArray archive = SharedZerosBook(70000, 4096);
    unzFile handle = OpenMemoryArchive(&archive);
    ASSERT_NE(handle, nullptr);
    ZipArchive zipfile(handle);
    EXPECT_EQ(ReadPageList(zipfile).size(), 70000u);
}

struct SignatureCase {
    const char *format;
    QByteArray (*page)();
};

QByteArray pageIn(const char *format) {
    return MakePage({30, 20}, 1, format);
}

// Formats whose first bytes are no fixed signature, in pages longer than those bytes.
QByteArray largeTga() {
    return TgaPage({300, 200});
}

QByteArray largeWbmp() {
    return MakePage({300, 200}, 1, "wbmp");
}

class SignatureTest : public testing::TestWithParam<SignatureCase> {};

// A page in every format the image readers take is read whole and decodes, however long it is.
TEST_P(SignatureTest, ImagesAreReadWholeAndDecode) {
    const QByteArray page = GetParam().page();
    // An empty page would let the comparison below pass for a read that fetched nothing.
    ASSERT_FALSE(page.isEmpty());
    QByteArray data;
    EXPECT_EQ(readPage(singlePage(page), 0, data), PageReadStatus::Read);
    // Comparing every byte catches a read that stops after the signature bytes, which the status
    // alone might not show.
    EXPECT_EQ(data, page);
    PageImage out;
    EXPECT_EQ(decodeOnly(page, {1, true}, out), PageReadStatus::Read);
}

INSTANTIATE_TEST_SUITE_P(Table, SignatureTest,
                         testing::Values(SignatureCase{"jpeg", [] { return pageIn("jpeg"); }},
                                         SignatureCase{"png", [] { return pageIn("png"); }},
                                         SignatureCase{"webp", [] { return pageIn("webp"); }},
                                         SignatureCase{"gif", TinyGif},
                                         SignatureCase{"bmp", [] { return pageIn("bmp"); }},
                                         SignatureCase{"tiff", [] { return pageIn("tiff"); }},
                                         SignatureCase{"ppm", [] { return pageIn("ppm"); }},
                                         SignatureCase{"ico", [] { return pageIn("ico"); }},
                                         SignatureCase{"xpm", [] { return pageIn("xpm"); }},
                                         SignatureCase{"xbm", [] { return pageIn("xbm"); }},
                                         SignatureCase{"mng", TinyMng},
                                         SignatureCase{"tga", largeTga},
                                         SignatureCase{"wbmp", largeWbmp}),
                         [](const testing::TestParamInfo<SignatureCase> &info) {
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names and needs each to be unique within the table.
                             return std::string(info.param.format);
                         });

}  // namespace
