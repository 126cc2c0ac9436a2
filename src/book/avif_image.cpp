/*
 * Turns AVIF bytes into a header or a bitmap, in two separate calls that share no state. Both
 * begin with parsedDecoder, which reads the container without decoding a frame. ReadAvifHeader
 * reports the size and the memory a decode would take; DecodeAvif decodes the first frame and
 * converts it to 8-bit RGBA. A failure gives a header left at its defaults or a null image.
 */
#include "avif_image.h"

#include <avif/avif.h>

#include <memory>

namespace {

struct DecoderDeleter {
    void operator()(avifDecoder *decoder) const { avifDecoderDestroy(decoder); }
};
using Decoder = std::unique_ptr<avifDecoder, DecoderDeleter>;

// A decoder parsed on `data` (which it reads in place), or nullptr.
Decoder parsedDecoder(const QByteArray &data) {
    Decoder decoder(avifDecoderCreate());
    if (!decoder) return nullptr;
    decoder->maxThreads = 1;
    decoder->ignoreExif = AVIF_TRUE;
    decoder->ignoreXMP = AVIF_TRUE;
    const auto *bytes = reinterpret_cast<const uint8_t *>(data.constData());
    // The decoder goes on pointing into `data`, so the bytes must outlive it; both callers drop it
    // before they return.
    if (avifDecoderSetIOMemory(decoder.get(), bytes, size_t(data.size())) != AVIF_RESULT_OK ||
        avifDecoderParse(decoder.get()) != AVIF_RESULT_OK) {
        return nullptr;
    }
    return decoder;
}

// Samples per pixel of the colour planes, in halves (4:2:0 keeps 3 halves a pixel).
long long planeHalves(avifPixelFormat format) {
    switch (format) {
        case AVIF_PIXEL_FORMAT_YUV444:
            return 6;
        case AVIF_PIXEL_FORMAT_YUV422:
            return 4;
        case AVIF_PIXEL_FORMAT_YUV420:
            return 3;
        default:
            return 2;
    }
}

}  // namespace

CodecHeader ReadAvifHeader(const QByteArray &data) {
    CodecHeader header;
    const Decoder decoder = parsedDecoder(data);
    if (!decoder) return header;
    const avifImage &image = *decoder->image;
    header.size = QSize(int(std::min<uint32_t>(image.width, INT32_MAX)),
                        int(std::min<uint32_t>(image.height, INT32_MAX)));
    const long long sampleBytes = image.depth > 8 ? 2 : 1;
    // Half a sample in each of two copies makes one sample, so nothing is divided: 8-bit 4:2:0
    // without alpha takes 3 * 1 + 4 = 7 bytes a pixel, 10-bit with alpha (3 + 2) * 2 + 4 = 14.
    const long long halves = planeHalves(image.yuvFormat) + (decoder->alphaPresent ? 2 : 0);
    // Two copies of the planes (the codec's frame and libavif's), then the 32-bit bitmap.
    header.decodeBytes = DecodeBytes(image.width, image.height, halves * sampleBytes + 4);
    return header;
}

QImage DecodeAvif(const QByteArray &data, QSize declared) {
    const Decoder decoder = parsedDecoder(data);
    if (!decoder || avifDecoderNextImage(decoder.get()) != AVIF_RESULT_OK) return {};
    const avifImage *image = decoder->image;
    if (QSize(int(image->width), int(image->height)) != declared) return {};
    // Both formats have four bytes a pixel, so the RGBA output fits either.
    QImage bitmap(declared,
                  decoder->alphaPresent ? QImage::Format_RGBA8888 : QImage::Format_RGBX8888);
    if (bitmap.isNull()) return {};
    avifRGBImage rgb;
    avifRGBImageSetDefaults(&rgb, image);
    rgb.depth = 8;
    rgb.format = AVIF_RGB_FORMAT_RGBA;
    rgb.pixels = bitmap.bits();
    rgb.rowBytes = uint32_t(bitmap.bytesPerLine());
    if (avifImageYUVToRGB(image, &rgb) != AVIF_RESULT_OK) return {};
    return bitmap;
}
