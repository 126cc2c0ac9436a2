#include "page_decoder.h"

#include <QBuffer>
#include <QImageReader>

#include "fit_size.h"

namespace {

// Lets an image of kMaxPagePixels 32-bit pixels through Qt's own allocation guard, so that one
// rule (the declared size) decides what is too large.
void allowLargestPage() {
    static const bool done = [] {
        constexpr long long bytes = kMaxPagePixels * 4;
        QImageReader::setAllocationLimit(int(bytes / (1024 * 1024)) + 1);
        return true;
    }();
    Q_UNUSED(done);
}

bool tooManyPixels(QSize size) {
    return (long long)size.width() * (long long)size.height() > kMaxPagePixels;
}

// Reads the current member whole into `data`; false on a read error or a short read.
bool readCurrentMember(unzFile zipfile, ZPOS64_T size, QByteArray &data) {
    if (unzOpenCurrentFile(zipfile) != UNZ_OK) return false;
    data.resize(qsizetype(size));
    const int count = unzReadCurrentFile(zipfile, data.data(), unsigned(size));
    unzCloseCurrentFile(zipfile);
    return count >= 0 && ZPOS64_T(count) == size;
}

QSize redrawSize(CGSize image, int orient, bool fitScreen) {
    return fitScreen ? FitScreenSize(image, orient) : LimitedSize(image);
}

// The redraw: a smooth scale into an image of its own, premultiplied ARGB32 (converted in place).
QImage redrawn(QImage image, QSize size) {
    if (image.size() != size) {
        image = image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    image.convertTo(QImage::Format_ARGB32_Premultiplied);
    return image;
}

// The size a JPEG is decoded at before its redraw to `target`: the smallest of 1/2, 1/4 and 1/8
// of `image` that still covers `target` (the DCT's fast reductions; other fractions are slower
// than a full decode), or `image` itself. Other readers decode whole at any scaled size, so they
// get no reduced size.
QSize jpegDecodeSize(QSize image, QSize target) {
    QSize size = image;
    for (int divisor = 2; divisor <= 8; divisor *= 2) {
        const QSize reduced(image.width() / divisor, image.height() / divisor);
        if (reduced.width() < target.width() || reduced.height() < target.height()) break;
        size = reduced;
    }
    return size;
}

struct DecodedPage {
    QImage image;      // null when the data is no image or declares too many pixels
    CGSize size;       // the image's own size, from its header when it declares one
    signed char flag;  // 1 when `image` is redrawn at a new size
};

// When a redraw follows, a JPEG is decoded at a reduced scale first.
DecodedPage decodePage(QByteArray &data, int orient, bool fitScreen) {
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAutoTransform(false);
    QSize declared = reader.size();
    QSize target;
    if (declared.isValid()) {
        if (tooManyPixels(declared)) return {};
        target = redrawSize(CGSizeMake(declared.width(), declared.height()), orient, fitScreen);
        if (tooManyPixels(target)) return {};
        if (!target.isEmpty() && reader.format() == "jpeg") {
            reader.setScaledSize(jpegDecodeSize(declared, target));
        }
    }
    QImage image = reader.read();
    if (image.isNull()) return {};
    if (!declared.isValid()) {
        // A format that tells its size only by decoding: the same rules, applied afterwards.
        declared = image.size();
        if (tooManyPixels(declared)) return {};
        target = redrawSize(CGSizeMake(declared.width(), declared.height()), orient, fitScreen);
        if (tooManyPixels(target)) return {};
    }
    const CGSize size = CGSizeMake(declared.width(), declared.height());
    if (target.isEmpty()) return {std::move(image), size, 0};
    return {redrawn(std::move(image), target), size, 1};
}

}  // namespace

void NotePageSize(CGSize ownSize, bool fitScreen, PageDecodeState &state) {
    state.toResize = false;
    if (!fitScreen) {
        state.toResize = DiffersByMoreThan5Percent(ownSize, state.imagesize);
        state.imagesize = ownSize;
    }
}

PageReadStatus DecodeBookPage(unzFile zipfile, const BookPage &page, int orient, bool fitScreen,
                              PageDecodeState &state, PageImage &out) {
    unz_file_pos position = page.position;
    if (zipfile == nullptr || unzGoToFilePos(zipfile, &position) != UNZ_OK) {
        return PageReadStatus::Missing;
    }
    unz_file_info64 info;
    if (unzGetCurrentFileInfo64(zipfile, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK ||
        info.uncompressed_size > kMaxPageBytes) {
        return PageReadStatus::NotImage;
    }
    QByteArray data;
    if (!readCurrentMember(zipfile, info.uncompressed_size, data)) return PageReadStatus::NotImage;

    allowLargestPage();
    DecodedPage decoded = decodePage(data, orient, fitScreen);
    if (decoded.image.isNull()) return PageReadStatus::NotImage;

    NotePageSize(decoded.size, fitScreen, state);
    out.image = std::move(decoded.image);
    out.flag = decoded.flag;
    return PageReadStatus::Decoded;
}
