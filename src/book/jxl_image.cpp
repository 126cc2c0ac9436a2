#include "jxl_image.h"

#include <jxl/decode.h>
#include <jxl/decode_cxx.h>

namespace {

constexpr JxlPixelFormat kRgba8{4, JXL_TYPE_UINT8, JXL_NATIVE_ENDIAN, 0};

// What the decoder allocates beside the bitmap: a 2000 x 3000 page peaked at 7.1 bytes a pixel,
// the 4 of the bitmap included.
constexpr long long kDecoderBytesPerPixel = 4;

// A decoder given all of `data` that reports the events in `events`, or nullptr.
JxlDecoderPtr decoderOn(const QByteArray &data, int events) {
    JxlDecoderPtr decoder = JxlDecoderMake(nullptr);
    if (!decoder || JxlDecoderSubscribeEvents(decoder.get(), events) != JXL_DEC_SUCCESS ||
        JxlDecoderSetKeepOrientation(decoder.get(), JXL_TRUE) != JXL_DEC_SUCCESS ||
        JxlDecoderSetInput(decoder.get(), reinterpret_cast<const uint8_t *>(data.constData()),
                           size_t(data.size())) != JXL_DEC_SUCCESS) {
        return nullptr;
    }
    JxlDecoderCloseInput(decoder.get());
    return decoder;
}

bool readBasicInfo(JxlDecoder *decoder, JxlBasicInfo &info) {
    return JxlDecoderProcessInput(decoder) == JXL_DEC_BASIC_INFO &&
           JxlDecoderGetBasicInfo(decoder, &info) == JXL_DEC_SUCCESS;
}

QSize sizeOf(const JxlBasicInfo &info) {
    if (info.xsize > INT32_MAX || info.ysize > INT32_MAX) return {};
    return QSize(int(info.xsize), int(info.ysize));
}

}  // namespace

CodecHeader ReadJxlHeader(const QByteArray &data) {
    CodecHeader header;
    const JxlDecoderPtr decoder = decoderOn(data, JXL_DEC_BASIC_INFO);
    JxlBasicInfo info;
    if (!decoder || !readBasicInfo(decoder.get(), info)) return header;
    header.size = sizeOf(info);
    header.decodeBytes = DecodeBytes(info.xsize, info.ysize, kDecoderBytesPerPixel + 4);
    return header;
}

QImage DecodeJxl(const QByteArray &data, QSize declared) {
    const JxlDecoderPtr decoder = decoderOn(data, JXL_DEC_BASIC_INFO | JXL_DEC_FULL_IMAGE);
    JxlBasicInfo info;
    if (!decoder || !readBasicInfo(decoder.get(), info) || sizeOf(info) != declared) return {};
    QImage bitmap(declared,
                  info.alpha_bits > 0 ? QImage::Format_RGBA8888 : QImage::Format_RGBX8888);
    if (bitmap.isNull()) return {};
    // Rows of 32-bit pixels have no padding, so the bitmap is the decoder's buffer as it is.
    for (;;) {
        switch (JxlDecoderProcessInput(decoder.get())) {
            case JXL_DEC_NEED_IMAGE_OUT_BUFFER:
                if (JxlDecoderSetImageOutBuffer(decoder.get(), &kRgba8, bitmap.bits(),
                                                size_t(bitmap.sizeInBytes())) != JXL_DEC_SUCCESS) {
                    return {};
                }
                break;
            case JXL_DEC_FULL_IMAGE:
                return bitmap;
            default:
                return {};
        }
    }
}
