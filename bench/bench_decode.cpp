// Page decoding: the fit-screen path against the plain path (full decode, then smooth scale)
// and against libjpeg-turbo's own DCT-scaled decode, on screens of 1 and 2 device pixels per
// point; the page decoded again after a pinch to zoom 2; pages above the size limit in JPEG,
// PNG and WebP; peak memory while paging through a book of 100 large pages; the decision that
// crops a page's margins, on a 1600 x 2400 page's bitmap, beside that page's decode with and
// without its margins cropped.

#include <benchmark/benchmark.h>
#include <malloc.h>
#include <turbojpeg.h>

#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <vector>

#include "margin_crop.h"
#include "margin_pages.h"
#include "page_decoder.h"
#include "page_images.h"
#include "page_list.h"
#include "page_preparer.h"
#include "zip_archive.h"
#include "zip_builder.h"

namespace {

// A 1600 x 2400 scanned-looking JPEG of about 0.7 MB.
const QByteArray &fitPage() {
    static const QByteArray bytes =
        EncodeImage(DrawPage(QSize(1600, 2400), 1, PageLook::Textured), "jpeg", 85);
    return bytes;
}

// 2000 x 3000 pages; the PNG is flat, or it would pass the 2 MiB limit.
struct LargePage {
    const char *format;
    PageLook look;
};
constexpr LargePage kLargePages[] = {
    {"jpeg", PageLook::Textured}, {"png", PageLook::Plain}, {"webp", PageLook::Textured}};

const QByteArray &largePage(int index) {
    static std::vector<QByteArray> pages = [] {
        std::vector<QByteArray> encoded;
        for (const LargePage &page : kLargePages) {
            encoded.push_back(MakePage(QSize(2000, 3000), 2, page.format, page.look));
        }
        return encoded;
    }();
    return pages[size_t(index)];
}

// The fit-screen page of a portrait 320 x 480 screen of `ratio` device pixels per point.
PageDecodeRequest fitScreenRequest(qreal ratio, float zoom = 0.0f) {
    return {1, true, {320, 480}, ratio, zoom};
}

QString bitmapLabel(QSize bitmap) {
    return QString("bitmap %1x%2").arg(bitmap.width()).arg(bitmap.height());
}

// One stored page in an archive in memory, decoded again and again through DecodeBookPage.
void decodeBookPages(benchmark::State &state, const QByteArray &page,
                     const PageDecodeRequest &request) {
    QByteArray archive =
        ZipBuilder().add({.name = "page", .data = page, .deflated = false}).bytes();
    ZipArchive zipfile(OpenMemoryArchive(&archive));
    const BookPage bookPage = ReadPageList(zipfile).at(0);
    PageDecodeState decodeState;
    QSize bitmap;
    for (auto _ : state) {
        PageImage image;
        if (DecodeBookPage(zipfile, bookPage, request, decodeState, image) !=
            PageReadStatus::Read) {
            state.SkipWithError("page did not decode");
            break;
        }
        bitmap = image.bitmap.size();
        benchmark::DoNotOptimize(image.bitmap.constBits());
    }
    state.SetLabel(QString("%1 bytes, %2").arg(page.size()).arg(bitmapLabel(bitmap)).toStdString());
}

// The floor: libjpeg-turbo decoding straight at the smallest of its fast DCT scales (1/1, 1/2,
// 1/4, 1/8) that still covers `target`, with no further scaling. Fractions such as 7/8 have no
// SIMD path and are slower than a full decode.
void turboJpegFloor(benchmark::State &state, const QByteArray &page, QSize target) {
    const auto *jpeg = reinterpret_cast<const unsigned char *>(page.constData());
    tjhandle handle = tjInitDecompress();
    int width = 0, height = 0, subsampling = 0, colorspace = 0;
    tjDecompressHeader3(handle, jpeg, page.size(), &width, &height, &subsampling, &colorspace);
    int count = 0;
    const tjscalingfactor *factors = tjGetScalingFactors(&count);
    tjscalingfactor chosen{1, 1};
    for (int i = 0; i < count; ++i) {
        const int w = TJSCALED(width, factors[i]);
        const int h = TJSCALED(height, factors[i]);
        const bool fast = factors[i].num == 1 && factors[i].denom <= 8;
        const bool covers = w >= target.width() && h >= target.height();
        if (fast && covers && w < TJSCALED(width, chosen)) chosen = factors[i];
    }
    const int w = TJSCALED(width, chosen);
    const int h = TJSCALED(height, chosen);
    std::vector<unsigned char> pixels(size_t(w) * h * 4);
    for (auto _ : state) {
        tjDecompress2(handle, jpeg, page.size(), pixels.data(), w, 0, h, TJPF_BGRA, 0);
        benchmark::DoNotOptimize(pixels.data());
    }
    tjDestroy(handle);
    state.SetLabel(QString("decoded at %1x%2").arg(w).arg(h).toStdString());
}

// The simple alternative: decode at full size, then scale smoothly.
void decodePlain(benchmark::State &state, const QByteArray &page, QSize size) {
    for (auto _ : state) {
        const QImage image = QImage::fromData(page)
                                 .scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                                 .convertToFormat(QImage::Format_ARGB32_Premultiplied);
        benchmark::DoNotOptimize(image.constBits());
    }
}

// The fit-screen page at state.range(0) device pixels per point: 320 x 480 points.
void BM_FitScreen_Decoder(benchmark::State &state) {
    decodeBookPages(state, fitPage(), fitScreenRequest(qreal(state.range(0))));
}

void BM_FitScreen_PlainPath(benchmark::State &state) {
    decodePlain(state, fitPage(), QSize(320, 480));
}

void BM_FitScreen_TurboJpegFloor(benchmark::State &state) {
    const int ratio = int(state.range(0));
    turboJpegFloor(state, fitPage(), QSize(320 * ratio, 480 * ratio));
}

// The page decoded again once a pinch rests at zoom 2 on a screen of 2 device pixels per point,
// as the worker does it: the member read from the archive the worker keeps open, the page decoded
// for 1280 x 1920 pixels.
void BM_PinchRest_Redecode(benchmark::State &state) {
    QTemporaryDir folder;
    const QString path = folder.filePath("book.zip");
    ZipBuilder().add({.name = "page.jpg", .data = fitPage(), .deflated = false}).write(path);
    const std::unique_ptr<Archive> archive = OpenHostArchive(QFile::encodeName(path));
    const BookPage page = ReadPageList(*archive).at(0);
    QSize bitmap;
    for (auto _ : state) {
        const PreparedPage prepared = PreparePage(archive.get(), page, fitScreenRequest(2.0, 2.0f));
        if (prepared.status != PageReadStatus::Read) {
            state.SkipWithError("page did not decode");
            break;
        }
        bitmap = prepared.image.bitmap.size();
        benchmark::DoNotOptimize(prepared.image.bitmap.constBits());
    }
    state.SetLabel(bitmapLabel(bitmap).toStdString());
}

void BM_PinchRest_TurboJpegFloor(benchmark::State &state) {
    turboJpegFloor(state, fitPage(), QSize(1280, 1920));
}

// Outside the fit-to-screen mode, a page above the size limit shown at zoom 1: the bitmap is the
// redraw size.
constexpr PageDecodeRequest kSizeLimitAtZoom1{1, false, {320, 480}, 1.0, 1.0f};

void BM_SizeLimit_Decoder(benchmark::State &state) {
    decodeBookPages(state, largePage(int(state.range(0))), kSizeLimitAtZoom1);
    state.SetLabel(kLargePages[state.range(0)].format);
}

void BM_SizeLimit_PlainPath(benchmark::State &state) {
    decodePlain(state, largePage(int(state.range(0))), QSize(666, 1000));
    state.SetLabel(kLargePages[state.range(0)].format);
}

long long statusKiB(const char *field) {
    QFile status("/proc/self/status");
    if (!status.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(field))
            return line.mid(qstrlen(field)).trimmed().split(' ')[0].toLongLong();
    }
    return 0;
}

// Pages through a 100-page book of fitPage() like the viewer's two scrollers: the new page
// replaces the one before the last. Reports the peak resident memory above the start.
void BM_PeakMemory_Paging100(benchmark::State &state) {
    const bool fitScreen = state.range(0) != 0;
    QTemporaryDir folder;
    ZipBuilder builder;
    for (int i = 0; i < 100; ++i) {
        builder.add(
            {.name = QByteArray::number(1000 + i) + ".jpg", .data = fitPage(), .deflated = false});
    }
    const QString path = folder.filePath("book.zip");
    builder.write(path);
    long long peakKiB = 0;
    qsizetype decodedBytes = 0;
    for (auto _ : state) {
        ZipArchive zipfile(unzOpen64(QFile::encodeName(path).constData()));
        const std::vector<BookPage> pages = ReadPageList(zipfile);
        PageDecodeState decodeState;
        PageImage shown[2];
        const PageDecodeRequest request =
            fitScreen ? PageDecodeRequest{1, true} : kSizeLimitAtZoom1;
        DecodeBookPage(zipfile, pages[0], request, decodeState, shown[0]);
        shown[0] = PageImage();
        malloc_trim(0);                        // what the heap keeps free would hide growth
        QFile clear("/proc/self/clear_refs");  // writing 5 resets the peak to the present
        if (clear.open(QIODevice::WriteOnly)) clear.write("5");
        clear.close();
        const long long start = statusKiB("VmRSS:");
        for (size_t i = 0; i < pages.size(); ++i) {
            DecodeBookPage(zipfile, pages[i], request, decodeState, shown[i % 2]);
        }
        peakKiB = statusKiB("VmHWM:") - start;
        decodedBytes = shown[0].bitmap.sizeInBytes();
    }
    const double mib = 1 << 20;
    state.counters["peak_MiB"] = peakKiB / 1024.0;
    state.counters["bound_MiB"] = (2.0 * decodedBytes + fitPage().size()) / mib;
    state.counters["decoded_page_MiB"] = decodedBytes / mib;
}

// A 1600 x 2400 scanned-looking page with white margins, 7.5 % of each side.
const QImage &marginPage() {
    static const QImage page = DrawPageOnPaper(QSize(1600, 2400), 1);
    return page;
}

// The crop decision alone, on the page's bitmap at its own size (a PNG's decode).
void BM_CropDecision_Bitmap(benchmark::State &state) {
    const QSize own = marginPage().size();
    for (auto _ : state) benchmark::DoNotOptimize(FindMarginCrop(marginPage(), own));
}

// The page as a JPEG decoded for a 320 x 480 screen of 2 device pixels per point, its margins
// cropped (state.range(0) 1) or not (0): the crop's whole cost on the worker.
void BM_CropDecision_PageDecode(benchmark::State &state) {
    static const QByteArray jpeg = EncodeImage(marginPage(), "jpeg", 85);
    PageDecodeRequest request{1, false, {320, 480}, 2.0, 0.0f};
    request.cropMargins = state.range(0) == 1;
    const long long decodes = DecodedPageCount();
    for (auto _ : state) {
        PageImage out;
        DecodePageData(jpeg, request, out);
        benchmark::DoNotOptimize(out.bitmap.constBits());
    }
    state.counters["decodes_per_page"] =
        double(DecodedPageCount() - decodes) / double(state.iterations());
}

// A 3800 x 3800 PNG page with white margins, near the decode bound (55 MiB decoded), decoded
// for a 320 x 480 screen of 2 device pixels per point with its margins cropped (1) or not (0):
// the peak resident memory the decode adds, the part kept scaled from the decode without a
// copy of it.
void BM_CropDecision_LargePagePeak(benchmark::State &state) {
    static const QByteArray png = EncodeImage(DrawPageOnPaper(QSize(3800, 3800), 1), "png");
    PageDecodeRequest request{1, false, {320, 480}, 2.0, 0.0f};
    request.cropMargins = state.range(0) == 1;
    long long peakKiB = 0;
    for (auto _ : state) {
        malloc_trim(0);
        QFile clear("/proc/self/clear_refs");
        if (clear.open(QIODevice::WriteOnly)) clear.write("5");
        clear.close();
        const long long start = statusKiB("VmRSS:");
        PageImage out;
        DecodePageData(png, request, out);
        peakKiB = statusKiB("VmHWM:") - start;
        benchmark::DoNotOptimize(out.bitmap.constBits());
    }
    state.counters["peak_MiB"] = peakKiB / 1024.0;
}

}  // namespace

BENCHMARK(BM_CropDecision_LargePagePeak)
    ->Arg(0)
    ->Arg(1)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CropDecision_Bitmap)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CropDecision_PageDecode)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FitScreen_Decoder)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FitScreen_PlainPath)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FitScreen_TurboJpegFloor)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PinchRest_Redecode)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PinchRest_TurboJpegFloor)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SizeLimit_Decoder)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SizeLimit_PlainPath)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PeakMemory_Paging100)->Arg(1)->Arg(0)->Iterations(1)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
