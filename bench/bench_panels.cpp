// The panel finder beside the decode of the same page, in one run: a 1600 x 2400 comic page in
// JPEG decoded whole and its panels found on that bitmap, and the decode the reader makes for a
// screen of scale 2 (640 x 960) with the panels found on that smaller bitmap.

#include <benchmark/benchmark.h>

#include <QImage>

#include "page_decoder.h"
#include "page_images.h"
#include "panel_finder.h"
#include "panel_pages.h"

namespace {

// A scanned-looking page of irregular rows, grain and JPEG artefacts, at 1600 x 2400.
const QByteArray &comicPage() {
    static const QByteArray bytes = [] {
        const PanelPage page = DrawPanelPage(PanelPageKind::NoiseAndJpeg, 1);
        return EncodeImage(
            page.image.scaled(1600, 2400, Qt::IgnoreAspectRatio, Qt::SmoothTransformation), "jpeg",
            85);
    }();
    return bytes;
}

const PageDecodeRequest kScreenOfScale2{1, true, {320, 480}, 2.0, 0.0f};

void BM_DecodeWholePage(benchmark::State &state) {
    for (auto _ : state) {
        const QImage image = QImage::fromData(comicPage());
        benchmark::DoNotOptimize(image.constBits());
    }
    state.SetLabel(std::to_string(comicPage().size()) + " bytes, 1600x2400");
}
BENCHMARK(BM_DecodeWholePage)->Unit(benchmark::kMillisecond);

void BM_FindPanelsWholePage(benchmark::State &state) {
    const QImage image = QImage::fromData(comicPage());
    size_t count = 0;
    for (auto _ : state) count = FindPanels(image, ReadingDirection::RightToLeft).size();
    state.SetLabel(std::to_string(count) + " panels");
}
BENCHMARK(BM_FindPanelsWholePage)->Unit(benchmark::kMillisecond);

void BM_DecodeForScreen(benchmark::State &state) {
    for (auto _ : state) {
        PageImage image;
        DecodePageData(comicPage(), kScreenOfScale2, image);
        benchmark::DoNotOptimize(image.bitmap.constBits());
    }
}
BENCHMARK(BM_DecodeForScreen)->Unit(benchmark::kMillisecond);

void BM_FindPanelsScreenBitmap(benchmark::State &state) {
    PageImage image;
    DecodePageData(comicPage(), kScreenOfScale2, image);
    size_t count = 0;
    for (auto _ : state) count = FindPanels(image.bitmap, ReadingDirection::RightToLeft).size();
    state.SetLabel(std::to_string(count) + " panels on " + std::to_string(image.bitmap.width()) +
                   "x" + std::to_string(image.bitmap.height()));
}
BENCHMARK(BM_FindPanelsScreenBitmap)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
