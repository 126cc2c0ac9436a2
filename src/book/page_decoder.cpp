#include "page_decoder.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QImageReader>
#include <QThread>
#include <atomic>
#include <cmath>
#include <optional>

#include "area_scale.h"
#include "codec_image.h"
#include "decode_budget.h"
#include "fit_geometry.h"
#include "fit_size.h"
#include "image_signature.h"
#include "jpeg_markers.h"
#include "margin_crop.h"

namespace {

constexpr long long kBytesPerPixel = 4;

std::atomic<long long> decodedPages{0};
std::atomic<long long> mainThreadDecodes{0};

bool onMainThread() {
    const QCoreApplication *application = QCoreApplication::instance();
    return application && QThread::currentThread() == application->thread();
}

// Qt's own allocation guard refuses any image above the decode bound, so that formats which
// tell their size only by decoding keep to it too.
void limitDecodeAllocation() {
    static const bool done = [] {
        QImageReader::setAllocationLimit(int(kMaxDecodeBytes / (1024 * 1024)));
        return true;
    }();
    Q_UNUSED(done);
}

long long pixels(QSize size) {
    return (long long)size.width() * (long long)size.height();
}

CGSize toCG(QSize size) {
    return CGSizeMake(float(size.width()), float(size.height()));
}

// The size a JPEG is decoded at before it is scaled to `target`: the smallest of 1/2, 1/4 and
// 1/8 of `image` that still covers `target` (the DCT's fast reductions; other fractions are
// slower than a full decode), or `image` itself; and never a size above the decode bound.
QSize jpegDecodeSize(QSize image, QSize target) {
    QSize size = image;
    for (int divisor = 2; divisor <= 8; divisor *= 2) {
        const QSize reduced(image.width() / divisor, image.height() / divisor);
        const bool covers =
            reduced.width() >= target.width() && reduced.height() >= target.height();
        if (!covers && pixels(size) * kBytesPerPixel <= kMaxDecodeBytes) break;
        size = reduced;
    }
    return size;
}

// The sizes of a page whose own size is known.
struct PagePlan {
    CGSize own;
    QSize redraw;  // 0 x 0: no redraw
    CGSize size;   // in points
    QSize bitmap;  // in pixels
};

// Nothing when the image or its redraw size declares too many pixels. The bitmap is never above
// the image's own size, unless the page is `drawn` (it has no pixels of its own).
std::optional<PagePlan> planFor(QSize own, const PageDecodeRequest &request, bool drawn = false) {
    if (pixels(own) > kMaxPagePixels) return std::nullopt;
    PagePlan plan{toCG(own), RedrawSize(toCG(own), request), {}, {}};
    if (pixels(plan.redraw) > kMaxPagePixels) return std::nullopt;
    plan.size = plan.redraw.isEmpty() ? plan.own : toCG(plan.redraw);
    const float zoom = request.zoom > 0.0f
                           ? request.zoom
                           : FitZoom(plan.size, request.area, IsPortrait(request.orient));
    const CGSize bound = drawn ? toCG(QSize(kMaxBitmapPixels, kMaxBitmapPixels)) : plan.own;
    plan.bitmap = PageBitmapSize(plan.size, bound, zoom, request.devicePixelRatio);
    return plan;
}

// The bytes of the image the reader will decode at `size`: in the pixel format the header
// announces, 32-bit when it announces none.
long long imageBytes(const QImageReader &reader, QSize size) {
    const QImage::Format format = reader.imageFormat();
    const long long bits = format == QImage::Format_Invalid
                               ? kBytesPerPixel * 8
                               : QImage::toPixelFormat(format).bitsPerPixel();
    return pixels(size) * bits / 8;
}

// Whether decoding the whole image keeps to the decode bound. A JPEG has reduced decodes: its
// sequential form decodes a band of rows at a time, its progressive form keeps every
// coefficient. Other formats decode whole, into the pixel format their header announces (32-bit
// when it announces none).
bool decodeFitsBound(const QImageReader &reader, QSize declared,
                     const std::optional<JpegLayout> &jpeg) {
    if (jpeg) return jpeg->coefficientBytes <= kMaxDecodeBytes;
    return imageBytes(reader, declared) <= kMaxDecodeBytes;
}

// `image` scaled smoothly to `size`. Qt scales 32-bit RGB without a copy; every other format it
// would first copy whole into 32 bits, so those are made smaller a band at a time.
QImage scaledTo(QImage image, QSize size) {
    if (image.format() == QImage::Format_ARGB32) {
        image.convertTo(QImage::Format_ARGB32_Premultiplied);  // in place: the same depth
    }
    const bool qtScalesInPlace = image.format() == QImage::Format_RGB32 ||
                                 image.format() == QImage::Format_ARGB32_Premultiplied;
    const bool smaller = size.width() <= image.width() && size.height() <= image.height();
    if (qtScalesInPlace || !smaller) {
        return image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    return AreaScaledDown(image, size);
}

// The bitmap: `image` scaled smoothly to `size` into premultiplied ARGB32 (converted in place),
// or kept as decoded when it is the page at its own size.
QImage bitmapOf(QImage image, QSize size, bool redrawn) {
    if (image.size() != size) {
        image = scaledTo(std::move(image), size);
        redrawn = true;
    }
    if (redrawn) image.convertTo(QImage::Format_ARGB32_Premultiplied);
    return image;
}

QSize toQ(CGSize size) {
    return QSize(int(size.width), int(size.height));
}

// The part of a page of `own` size to show with its margins cropped: the one decided before,
// else the one found on `decoded`.
QRect chosenCrop(const QImage &decoded, QSize own, const PageDecodeRequest &request) {
    const QRect whole(QPoint(0, 0), own);
    return request.cropBox.isNull() ? FindMarginCrop(decoded, own) : request.cropBox & whole;
}

// `region` of `image`, sharing its pixels where its rows start on a byte (formats of whole bytes
// per pixel), so that the part of a large decode kept is scaled without a copy of it first; it
// lives no longer than `image`.
QImage regionView(const QImage &image, QRect region) {
    if (image.depth() % 8 != 0) return image.copy(region);
    const uchar *first = image.constScanLine(region.y()) + region.x() * (image.depth() / 8);
    QImage view(first, region.width(), region.height(), image.bytesPerLine(), image.format());
    view.setColorTable(image.colorTable());
    return view;
}

// A page cropped to `part`: its sizes those the fit rules give a page of the part's size
// (`plan`), its bitmap the part's pixels in `decoded` scaled to those it covers so.
void keepPart(const QImage &decoded, QRect part, QSize own, const PagePlan &plan, PageImage &out) {
    out.ownSize = plan.own;
    out.size = plan.size;
    out.flag = plan.redraw.isEmpty() ? 0 : 1;
    out.crop = part;
    const QRect region = MarginCropRegion(part, own, decoded.size());
    // Kept at its size, the part is the bitmap: a copy of its own, which outlives the decode.
    out.bitmap = region.size() == plan.bitmap
                     ? bitmapOf(decoded.copy(region), plan.bitmap, true)
                     : bitmapOf(regionView(decoded, region), plan.bitmap, true);
}

void countDecode() {
    decodedPages.fetch_add(1, std::memory_order_relaxed);
    if (onMainThread()) mainThreadDecodes.fetch_add(1, std::memory_order_relaxed);
}

}  // namespace

QSize PageBitmapSize(CGSize size, CGSize ownSize, float zoom, qreal devicePixelRatio) {
    // The image view's frame in points is rounded to whole points, then to device pixels.
    double width = std::round(std::round(double(size.width) * zoom) * devicePixelRatio);
    double height = std::round(std::round(double(size.height) * zoom) * devicePixelRatio);
    const double toOwn = std::min(double(ownSize.width) / width, double(ownSize.height) / height);
    const double toBound = std::sqrt(double(kMaxBitmapPixels) / (width * height));
    const double shrink = std::min({1.0, toOwn, toBound});
    if (shrink < 1.0) {
        width = std::floor(width * shrink);
        height = std::floor(height * shrink);
    }
    return QSize(std::max(1, int(width)), std::max(1, int(height)));
}

namespace {

// An image reader on page data, and what the data's header tells before any pixel is decoded.
class PageHeader {
public:
    PageHeader(const QByteArray &data, const PageDecodeRequest &request)
        : m_request(request), m_reader(&m_buffer) {
        limitDecodeAllocation();
        if ((m_codec = CodecFor(data))) {
            readCodecHeader(data);
            return;
        }
        if (IsJpeg(data)) {
            m_jpeg = InspectJpeg(data);
            if (m_jpeg->scans > kMaxJpegScans) {
                m_verdict = PageReadStatus::TooManyScans;
                return;
            }
        }
        m_buffer.setData(data);
        m_buffer.open(QIODevice::ReadOnly);
        m_reader.setAutoTransform(false);
        m_declared = m_reader.size();
        if (m_declared.isValid() && !m_declared.isEmpty()) {
            m_plan = planFor(m_declared, request);
            if (!m_plan || !decodeFitsBound(m_reader, m_declared, m_jpeg)) {
                m_verdict = PageReadStatus::OverPixelBound;
                return;
            }
        }
        m_verdict = PageReadStatus::Read;
    }

    // Read, or why the header already shows the data is no image.
    PageReadStatus verdict() const { return m_verdict; }
    // The page's plan, when the header declares its size.
    const std::optional<PagePlan> &plan() const { return m_plan; }

    // The whole decode, at the reduced size that serves the plan where there is one.
    PageReadStatus decode(PageImage &out) {
        if (m_verdict != PageReadStatus::Read) return m_verdict;
        std::optional<DecodeHold> hold;
        QImage image = read(m_plan ? m_plan->bitmap : QSize(), hold);
        if (image.isNull()) return PageReadStatus::Truncated;
        // A format that tells its size only by decoding: the same rules, applied afterwards.
        if (!m_plan) m_plan = planFor(image.size(), m_request);
        if (!m_plan) return PageReadStatus::OverPixelBound;
        if (m_request.cropMargins) {
            const QSize own = toQ(m_plan->own);
            out.crop = chosenCrop(image, own, m_request);
            if (out.crop != QRect(QPoint(0, 0), own))
                return decodePart(std::move(image), hold, out);
        }
        out.ownSize = m_plan->own;
        out.size = m_plan->size;
        out.flag = m_plan->redraw.isEmpty() ? 0 : 1;
        out.bitmap = bitmapOf(std::move(image), m_plan->bitmap, out.flag == 1);
        return PageReadStatus::Read;
    }

private:
    // The image as decoded, a JPEG at the reduced size that still covers `cover` (any size when
    // empty), holding what the decode costs. Read again, the data is read from its start.
    QImage read(QSize cover, std::optional<DecodeHold> &hold) {
        hold.reset();
        countDecode();
        if (m_codec) {
            hold.emplace(decodeCost(m_declared));
            return m_codec->decode(m_data, m_declared);
        }
        if (m_reads++ > 0) {
            m_buffer.seek(0);
            m_reader.setDevice(&m_buffer);
        }
        QSize decodeSize = m_declared;
        if (m_plan && m_reader.format() == "jpeg") {
            decodeSize = jpegDecodeSize(m_declared, cover);
            m_reader.setScaledSize(decodeSize);
        }
        hold.emplace(decodeCost(decodeSize));
        return m_reader.read();
    }

    // The page's part `out.crop` kept, fitted as a page of its own size: a JPEG decoded at a
    // reduction that leaves the part fewer pixels than it covers is decoded again, less reduced.
    PageReadStatus decodePart(QImage image, std::optional<DecodeHold> &hold, PageImage &out) {
        const QSize own = toQ(m_plan->own);
        const std::optional<PagePlan> part = planFor(out.crop.size(), m_request);
        if (!part) return PageReadStatus::OverPixelBound;
        const QSize cover = MarginCropCover(out.crop, part->bitmap, own);
        if (MarginCropRegion(out.crop, own, image.size()).width() < part->bitmap.width() &&
            cover.width() > image.width() && image.size() != own) {
            image = QImage();
            image = read(cover, hold);
            if (image.isNull()) return PageReadStatus::Truncated;
        }
        keepPart(image, out.crop, own, *part, out);
        return PageReadStatus::Read;
    }

    // A format the toolkit does not read: its library tells the size and the decode's cost.
    void readCodecHeader(const QByteArray &data) {
        const CodecHeader header = m_codec->readHeader(data);
        m_declared = header.size;
        if (!m_declared.isValid() || m_declared.isEmpty()) return;
        m_plan = planFor(m_declared, m_request);
        if (!m_plan || header.decodeBytes > kMaxDecodeBytes) {
            m_verdict = PageReadStatus::OverPixelBound;
            return;
        }
        m_codecBytes = header.decodeBytes;
        m_data = data;
        m_verdict = PageReadStatus::Read;
    }

    // The most this decode holds at once: the image as decoded (and a progressive JPEG's
    // coefficients, or what a codec's library allocates) and the bitmap made from it. An image
    // whose header declares no size may take what the allocation limit lets it.
    qint64 decodeCost(QSize decodeSize) const {
        const qint64 bitmap =
            m_plan ? pixels(m_plan->bitmap) * kBytesPerPixel : kMaxBitmapPixels * kBytesPerPixel;
        if (!m_plan) return kMaxDecodeBytes + bitmap;
        if (m_codec) return m_codecBytes + bitmap;
        const qint64 coefficients = m_jpeg ? m_jpeg->coefficientBytes : 0;
        return coefficients + imageBytes(m_reader, decodeSize) + bitmap;
    }

    PageDecodeRequest m_request;
    std::optional<JpegLayout> m_jpeg;
    std::optional<Codec> m_codec;
    qint64 m_codecBytes = 0;
    QByteArray m_data;
    QBuffer m_buffer;
    QImageReader m_reader;
    QSize m_declared;
    int m_reads = 0;
    std::optional<PagePlan> m_plan;
    PageReadStatus m_verdict = PageReadStatus::Truncated;
};

// A drawn page's own size: its size in points, in whole points.
CGSize drawnSize(const DrawnPage &page) {
    return toCG(QSize(int(page.points.width()), int(page.points.height())));
}

}  // namespace

PageReadStatus RenderPage(CGSize ownSize, const PageDecodeRequest &request,
                          const PageRender &render, PageImage &out) {
    const QSize own(int(ownSize.width), int(ownSize.height));
    const std::optional<PagePlan> plan = planFor(own, request, true);
    if (!plan) return PageReadStatus::OverPixelBound;
    std::optional<DecodeHold> hold;
    auto renderAt = [&](QSize size) {
        hold.reset();
        // The drawing and the page on white it is copied onto, each of the bitmap's size.
        hold.emplace(2 * pixels(size) * kBytesPerPixel);
        QImage bitmap = render(size);
        if (!bitmap.isNull()) countDecode();
        return bitmap;
    };
    QImage bitmap = renderAt(plan->bitmap);
    if (bitmap.isNull()) return PageReadStatus::Truncated;
    if (request.cropMargins) {
        out.crop = chosenCrop(bitmap, own, request);
        if (out.crop != QRect(QPoint(0, 0), own)) {
            // The part is drawn again for the pixels it covers fitted as a page of its own.
            const std::optional<PagePlan> part = planFor(out.crop.size(), request, true);
            if (!part) return PageReadStatus::OverPixelBound;
            bitmap = QImage();
            bitmap = renderAt(MarginCropCover(out.crop, part->bitmap, own, kMaxBitmapPixels));
            if (bitmap.isNull()) return PageReadStatus::Truncated;
            keepPart(bitmap, out.crop, own, *part, out);
            return PageReadStatus::Read;
        }
    }
    out.ownSize = plan->own;
    out.size = plan->size;
    out.flag = plan->redraw.isEmpty() ? 0 : 1;
    out.bitmap = std::move(bitmap);
    return PageReadStatus::Read;
}

PageReadStatus DecodePageData(const QByteArray &data, const PageDecodeRequest &request,
                              PageImage &out) {
    return PageHeader(data, request).decode(out);
}

namespace {

bool refuseEvery(const QByteArray &, qint64) {
    return false;
}

}  // namespace

PageReadStatus ReadPageData(Archive &archive, const BookPage &page, QByteArray &data,
                            const PageSearch *search) {
    // A search past its budget takes every member it comes to for no image, unread: a member
    // that is one would not be read whole anyway, and one that is none costs no inflating.
    const bool spent = search && !search->mayRead();
    switch (archive.readWithin(page.position, kMaxPageBytes, spent ? 0 : kImageSignatureBytes,
                               spent ? refuseEvery : MayBeImage, data)) {
        case MemberRead::Read:
            return PageReadStatus::Read;
        case MemberRead::Missing:
            return PageReadStatus::Missing;
        case MemberRead::Unreadable:
            return PageReadStatus::Truncated;
        case MemberRead::OverLimit:
            return PageReadStatus::OverByteLimit;
        case MemberRead::Refused:
            return spent ? PageReadStatus::SearchSpent : PageReadStatus::NoSignature;
    }
    return PageReadStatus::Truncated;
}

QSize RedrawSize(CGSize own, const PageDecodeRequest &request) {
    return request.fitScreen ? FitScreenSize(own, request.orient, request.screen)
                             : LimitedSize(own);
}

void NotePageSize(CGSize ownSize, bool fitScreen, PageDecodeState &state) {
    state.toResize = false;
    if (fitScreen) return;
    state.toResize = DiffersByMoreThan5Percent(ownSize, state.imagesize);
    state.imagesize = ownSize;
}

namespace {

// A page read whole whose header or pixels show it is no image, for `reason`.
PageReadStatus notDecoded(const QByteArray &data, PageSearch *search, PageReadStatus reason) {
    if (search) search->wasted(data.size());
    return reason;
}

}  // namespace

PageReadStatus DecodeBookPage(Archive &archive, const BookPage &page,
                              const PageDecodeRequest &request, PageDecodeState &state,
                              PageImage &out, PageSearch *search) {
    if (const std::optional<DrawnPage> drawn = archive.drawnPage(page.position)) {
        const PageReadStatus rendered = RenderPage(drawnSize(*drawn), request, drawn->draw, out);
        if (rendered == PageReadStatus::Read) NotePageSize(out.ownSize, request.fitScreen, state);
        return rendered;
    }
    QByteArray data;
    const PageReadStatus read = ReadPageData(archive, page, data, search);
    if (read != PageReadStatus::Read) return read;
    const PageReadStatus decoded = DecodePageData(data, request, out);
    if (decoded != PageReadStatus::Read) return notDecoded(data, search, decoded);
    NotePageSize(out.ownSize, request.fitScreen, state);
    return PageReadStatus::Read;
}

PageReadStatus ProbeBookPage(Archive &archive, const BookPage &page,
                             const PageDecodeRequest &request, CGSize &ownSize,
                             PageSearch *search) {
    if (const std::optional<DrawnPage> drawn = archive.drawnPage(page.position)) {
        ownSize = drawnSize(*drawn);
        const bool bounded = (long long)ownSize.width * (long long)ownSize.height <= kMaxPagePixels;
        return bounded ? PageReadStatus::Read : PageReadStatus::OverPixelBound;
    }
    QByteArray data;
    const PageReadStatus read = ReadPageData(archive, page, data, search);
    if (read != PageReadStatus::Read) return read;
    PageHeader header(data, request);
    if (header.verdict() != PageReadStatus::Read) {
        return notDecoded(data, search, header.verdict());
    }
    if (header.plan()) {
        ownSize = header.plan()->own;
        return PageReadStatus::Read;
    }
    PageImage decoded;  // the header does not tell: only a decode does
    const PageReadStatus status = header.decode(decoded);
    if (status != PageReadStatus::Read) return notDecoded(data, search, status);
    ownSize = decoded.ownSize;
    return PageReadStatus::Read;
}

long long DecodedPageCount() {
    return decodedPages.load(std::memory_order_relaxed);
}

long long MainThreadDecodeCount() {
    return mainThreadDecodes.load(std::memory_order_relaxed);
}
