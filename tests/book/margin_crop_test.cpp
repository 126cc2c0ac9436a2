// Margins cropped: the part of a page kept is the box around its art, on paper of any flat
// colour and through the noise of a scan or a lossy file; never into the art, and a page with
// little to crop, art to every edge or nothing drawn is left whole. A page decoded with its
// margins cropped is sized and drawn as a page of the part's size.

#include "margin_crop.h"

#include <gtest/gtest.h>

#include <QPainter>

#include "fit_geometry.h"
#include "margin_pages.h"
#include "page_decoder.h"
#include "page_images.h"

namespace {

constexpr QSize kPage(800, 1200);
const QRect kWhole(QPoint(0, 0), kPage);
const QColor kWhite(255, 255, 255), kBlack(0, 0, 0), kCream(236, 226, 196);
// How far outside the art the kept part may reach: the working pixel it is grown by, and the
// blocks the art's edge falls in.
constexpr int kSlack = 8;

struct CropCase {
    const char *name;
    QRect art;
    QColor paper;
    MarginNoise noise;
    bool cropped;  // false: the page is left whole
};

class MarginCropTest : public testing::TestWithParam<CropCase> {};

TEST_P(MarginCropTest, KeepsTheArtAndNoMoreThanItsBox) {
    const CropCase &c = GetParam();
    const QImage page = DrawMarginPage(kPage, c.art, c.paper, c.noise);
    const QRect kept = FindMarginCrop(page, kPage);
    if (!c.cropped) {
        EXPECT_EQ(kept, kWhole);
        return;
    }
    EXPECT_TRUE(kept.contains(c.art & kWhole))
        << kept.x() << "," << kept.y() << " " << kept.width() << "x" << kept.height();
    EXPECT_TRUE(c.art.adjusted(-kSlack, -kSlack, kSlack, kSlack).contains(kept));
}

INSTANTIATE_TEST_SUITE_P(
    Pages, MarginCropTest,
    testing::Values(
        CropCase{"white", {80, 120, 640, 960}, kWhite, MarginNoise::None, true},
        CropCase{"black", {80, 120, 640, 960}, kBlack, MarginNoise::None, true},
        CropCase{"tinted", {80, 120, 640, 960}, kCream, MarginNoise::None, true},
        CropCase{"uneven", {40, 300, 700, 700}, kWhite, MarginNoise::None, true},
        CropCase{"scanner_grain", {80, 120, 640, 960}, kCream, MarginNoise::Grain, true},
        CropCase{"dust_specks", {80, 120, 640, 960}, kWhite, MarginNoise::Specks, true},
        CropCase{"jpeg_artefacts", {80, 120, 640, 960}, kWhite, MarginNoise::Jpeg, true},
        CropCase{"art_to_one_edge", {0, 120, 700, 960}, kWhite, MarginNoise::None, true},
        CropCase{"art_to_top_and_bottom", {100, 0, 600, 1200}, kBlack, MarginNoise::Grain, true},
        CropCase{"art_to_every_edge", {0, 0, 800, 1200}, kWhite, MarginNoise::None, false},
        CropCase{"bleed_with_grain", {0, 0, 800, 1200}, kWhite, MarginNoise::Jpeg, false},
        CropCase{"under_five_percent", {8, 12, 784, 1176}, kWhite, MarginNoise::None, false},
        CropCase{"all_paper", {}, kWhite, MarginNoise::Grain, false},
        CropCase{"all_black_paper", {}, kBlack, MarginNoise::None, false}),
    [](const testing::TestParamInfo<CropCase> &info) { return std::string(info.param.name); });

TEST(MarginCrop, KeepsAThinStrokeReachingIntoTheMargin) {
    QImage page = DrawMarginPage(kPage, {200, 300, 400, 600}, kWhite);
    {
        QPainter painter(&page);
        painter.fillRect(QRect(390, 60, 2, 240), Qt::black);  // a pole from the art's top
    }
    const QRect kept = FindMarginCrop(page, kPage);
    EXPECT_LE(kept.top(), 60);
    EXPECT_GE(kept.top(), 60 - kSlack);
}

TEST(MarginCrop, GivesThePartInOwnPixelsWhateverTheDecodedSize) {
    const QRect art(80, 120, 640, 960);
    const QImage page = DrawMarginPage(kPage, art, kWhite);
    const QRect kept = FindMarginCrop(page.scaled(kPage / 2), kPage);
    EXPECT_TRUE(kept.contains(art));
    EXPECT_TRUE(art.adjusted(-2 * kSlack, -2 * kSlack, 2 * kSlack, 2 * kSlack).contains(kept));
}

struct DecodeCase {
    const char *name;
    const char *format;
    bool fitScreen;
    float zoom;
};

class CroppedDecodeTest : public testing::TestWithParam<DecodeCase> {};

// The page is fitted as a page of the part's size: the sizes the fit rules give it, a bitmap of
// the pixels it covers so, that bitmap the art to its edges; and decoded again with the part
// decided (as for a zoom), the same part.
TEST_P(CroppedDecodeTest, FitsThePartAsAPageOfItsOwn) {
    const DecodeCase &c = GetParam();
    const QSize own(1600, 2400);
    const QRect art(200, 300, 1200, 1800);
    const QByteArray data = EncodeImage(DrawMarginPage(own, art, kWhite), c.format, 90);
    PageDecodeRequest request{1, c.fitScreen, {320, 480}, 2.0, c.zoom};
    request.cropMargins = true;
    PageImage out;
    ASSERT_EQ(DecodePageData(data, request, out), PageReadStatus::Read);
    EXPECT_TRUE(out.crop.contains(art));
    EXPECT_TRUE(art.adjusted(-20, -20, 20, 20).contains(out.crop));
    const CGSize part = CGSizeMake(out.crop.width(), out.crop.height());
    EXPECT_EQ(out.ownSize, part);
    const QSize redraw = RedrawSize(part, request);
    EXPECT_EQ(out.size, redraw.isEmpty() ? part : CGSizeMake(redraw.width(), redraw.height()));
    const float zoom = c.zoom > 0.0f ? c.zoom : FitZoom(out.size, request.area, true);
    EXPECT_EQ(out.bitmap.size(), PageBitmapSize(out.size, out.ownSize, zoom, 2.0));
    // The art's blue reaches every corner of the bitmap: no paper kept to speak of.
    const int w = out.bitmap.width() - 1, h = out.bitmap.height() - 1;
    for (const QPoint corner :
         {QPoint(3, 3), QPoint(w - 3, 3), QPoint(3, h - 3), QPoint(w - 3, h - 3)})
        EXPECT_LT(qBlue(out.bitmap.pixel(corner)) - qRed(out.bitmap.pixel(corner)), 255 - 100)
            << corner.x() << "," << corner.y();

    PageDecodeRequest again = request;
    again.cropBox = out.crop;
    again.zoom = zoom * 1.5f;
    PageImage sharper;
    ASSERT_EQ(DecodePageData(data, again, sharper), PageReadStatus::Read);
    EXPECT_EQ(sharper.crop, out.crop);
    EXPECT_EQ(sharper.size, out.size);
    EXPECT_EQ(sharper.bitmap.size(), PageBitmapSize(out.size, out.ownSize, again.zoom, 2.0));
}

INSTANTIATE_TEST_SUITE_P(Formats, CroppedDecodeTest,
                         testing::Values(DecodeCase{"png", "png", false, 0.0f},
                                         DecodeCase{"jpeg", "jpeg", false, 0.0f},
                                         DecodeCase{"jpeg_fit_screen", "jpeg", true, 0.0f},
                                         DecodeCase{"jpeg_zoomed", "jpeg", false, 0.5f},
                                         DecodeCase{"avif", "avif", false, 0.0f}),
                         [](const testing::TestParamInfo<DecodeCase> &info) {
                             return std::string(info.param.name);
                         });

// A drawn page (a PDF's) is drawn again for the pixels its part covers.
TEST(CroppedDecode, DrawsADrawnPageAgainForItsPart) {
    const QSize own(600, 900);
    const QRect art(60, 90, 480, 720);
    std::vector<QSize> drawn;
    const PageRender render = [&](QSize size) {
        drawn.push_back(size);
        return DrawMarginPage(own, art, kWhite)
            .scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    };
    PageDecodeRequest request{1, false, {320, 480}, 2.0, 0.0f};
    request.cropMargins = true;
    PageImage out;
    ASSERT_EQ(RenderPage(CGSizeMake(600, 900), request, render, out), PageReadStatus::Read);
    ASSERT_EQ(drawn.size(), 2u);
    EXPECT_TRUE(out.crop.contains(art));
    EXPECT_EQ(out.ownSize, CGSizeMake(out.crop.width(), out.crop.height()));
    // A drawn page's bitmap has the pixels it covers, however small its own size.
    const CGSize unbounded = CGSizeMake(kMaxBitmapPixels, kMaxBitmapPixels);
    const QSize pixels =
        PageBitmapSize(out.size, unbounded, FitZoom(out.size, request.area, true), 2.0);
    EXPECT_EQ(out.bitmap.size(), pixels);
    EXPECT_GE(drawn[1].width() * out.crop.width(), pixels.width() * own.width() - own.width());
}

TEST(CroppedDecode, LeavesAPageWithoutMarginsAsItIs) {
    const QByteArray data = EncodeImage(DrawMarginPage({800, 1200}, kWhole, kWhite), "png");
    PageDecodeRequest request{1, false, {320, 480}, 1.0, 0.0f};
    PageImage plain, cropped;
    ASSERT_EQ(DecodePageData(data, request, plain), PageReadStatus::Read);
    request.cropMargins = true;
    ASSERT_EQ(DecodePageData(data, request, cropped), PageReadStatus::Read);
    EXPECT_TRUE(plain.crop.isNull());
    EXPECT_EQ(cropped.crop, kWhole);
    EXPECT_EQ(cropped.size, plain.size);
    EXPECT_EQ(cropped.bitmap, plain.bitmap);
}

}  // namespace
