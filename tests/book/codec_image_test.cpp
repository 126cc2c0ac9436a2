// AVIF and JPEG XL pages: read by their own libraries, behind the bounds every page keeps. A
// header that declares too many pixels is refused before any pixel is decoded, a header that
// lies about the size is no image, and a sound page decodes and is redrawn like any other.

#include "codec_image.h"

#include <gtest/gtest.h>

#include <QtEndian>
#include <limits>

#include "jxl_image.h"
#include "page_decoder.h"
#include "page_images.h"
#include "zip_archive.h"
#include "zip_builder.h"

namespace {

struct CodecCase {
    const char *name;
    const char *format;
};

class CodecPageTest : public testing::TestWithParam<CodecCase> {
protected:
    QByteArray page(QSize size, int number = 7) const {
        return MakePage(size, number, GetParam().format);
    }
};

PageReadStatus decodeInBook(const QByteArray &page, const PageDecodeRequest &request,
                            PageImage &out) {
    QByteArray archive = ZipBuilder().add("0001.page", page).bytes();
    ZipArchive zipfile(OpenMemoryArchive(&archive));
    PageDecodeState state;
    return DecodeBookPage(zipfile, ReadPageList(zipfile).at(0), request, state, out);
}

// Whether two colours differ by no more than lossy coding does to a flat area.
bool near(QRgb a, QRgb b) {
    return std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) +
               std::abs(qBlue(a) - qBlue(b)) <
           40;
}

TEST_P(CodecPageTest, DecodesAtItsOwnSizeWithItsPixels) {
    const QSize size(200, 300);
    PageImage image;
    ASSERT_EQ(decodeInBook(page(size), PageDecodeRequest{}, image), PageReadStatus::Read);
    EXPECT_EQ(image.ownSize.width, 200);
    EXPECT_EQ(image.ownSize.height, 300);
    const QImage drawn = DrawPage(size, 7);
    for (const QPoint at : {QPoint(100, 20), QPoint(30, 150), QPoint(100, 290)}) {
        const QImage shown = image.bitmap.scaled(size);
        EXPECT_TRUE(near(shown.pixel(at), drawn.pixel(at)))
            << at.x() << "," << at.y() << ": " << std::hex << shown.pixel(at) << " "
            << drawn.pixel(at);
    }
}

TEST_P(CodecPageTest, FollowsTheFitRules) {
    PageDecodeRequest request;
    request.fitScreen = true;
    PageImage image;
    ASSERT_EQ(decodeInBook(page({800, 1200}), request, image), PageReadStatus::Read);
    EXPECT_EQ(image.size.width, 320);
    EXPECT_EQ(image.size.height, 480);
    EXPECT_EQ(image.flag, 1);
}

TEST_P(CodecPageTest, ACutFileIsNoImage) {
    const QByteArray whole = page({200, 300});
    PageImage image;
    EXPECT_EQ(decodeInBook(whole.left(whole.size() / 2), PageDecodeRequest{}, image),
              PageReadStatus::Truncated);
}

TEST_P(CodecPageTest, TheHeaderTellsTheSizeAndTheCost) {
    const QByteArray data = page({200, 300});
    const std::optional<Codec> codec = CodecFor(data);
    ASSERT_TRUE(codec);
    const CodecHeader header = codec->readHeader(data);
    EXPECT_EQ(header.size, QSize(200, 300));
    EXPECT_GE(header.decodeBytes, 200 * 300 * 4);
    EXPECT_TRUE(codec->decode(data, QSize(201, 300)).isNull()) << "a size other than declared";
}

const CodecCase kCodecs[] = {{"avif", "avif"}, {"jxl", "jxl"}};

INSTANTIATE_TEST_SUITE_P(Codecs, CodecPageTest, testing::ValuesIn(kCodecs),
                         [](const auto &info) { return std::string(info.param.name); });

// An AVIF's declared size is its "ispe" property: width and height after four bytes of version
// and flags.
QByteArray avifDeclaring(QSize size) {
    QByteArray data = MakePage({64, 96}, 1, "avif");
    const qsizetype ispe = data.indexOf("ispe");
    EXPECT_GT(ispe, 0);
    qToBigEndian(quint32(size.width()), data.data() + ispe + 8);
    qToBigEndian(quint32(size.height()), data.data() + ispe + 12);
    return data;
}

TEST(CodecBoundsTest, AnAvifDeclaringTooManyPixelsIsRefusedBeforeItsDecode) {
    const long long before = DecodedPageCount();
    PageImage image;
    // libavif refuses to read a header above its own dimension limit: no size, nothing read.
    EXPECT_EQ(decodeInBook(avifDeclaring({60000, 60000}), PageDecodeRequest{}, image),
              PageReadStatus::Truncated);
    EXPECT_EQ(decodeInBook(avifDeclaring({8000, 8000}), PageDecodeRequest{}, image),
              PageReadStatus::OverPixelBound);
    EXPECT_EQ(DecodedPageCount(), before);
}

// libavif scales a frame to the size its header declares: a header that lies costs no more
// than the size it declares, which the bounds have already weighed.
TEST(CodecBoundsTest, AnAvifWhoseHeaderLiesDecodesAtTheDeclaredSize) {
    PageImage image;
    ASSERT_EQ(decodeInBook(avifDeclaring({64, 300}), PageDecodeRequest{}, image),
              PageReadStatus::Read);
    EXPECT_EQ(image.ownSize.height, 300);
    EXPECT_EQ(decodeInBook(avifDeclaring({4000, 4000}), PageDecodeRequest{}, image),
              PageReadStatus::OverPixelBound);
}

// A JPEG XL size header may declare up to 2^32 - 1 pixels each way (found by fuzzing: the first
// bytes of a damaged page): its cost saturates, and the page is over the bound, unread.
TEST(CodecBoundsTest, AJpegXlDeclaringTheLargestSizeIsOverTheBound) {
    const QByteArray page =
        QByteArray::fromHex("ff0a4e47ffffffc30d0a1a0a4946000101010064006400ffdb004300050304");
    const CodecHeader header = ReadJxlHeader(page);
    ASSERT_TRUE(header.size.isValid());
    EXPECT_EQ(header.decodeBytes, std::numeric_limits<long long>::max());
    PageImage image;
    EXPECT_EQ(decodeInBook(page, PageDecodeRequest{}, image), PageReadStatus::OverPixelBound);
}

}  // namespace
