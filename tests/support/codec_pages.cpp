/*
 * Encodes an image as AVIF or JPEG XL bytes in memory. Both encoders first convert it to 8-bit
 * RGBA, so the pixel layout they describe to the library holds for whatever format came in. The
 * library objects sit in smart pointers, so an early return frees them and hands back an empty
 * array.
 */
#include "codec_pages.h"

#include <avif/avif.h>
#include <jxl/encode.h>
#include <jxl/encode_cxx.h>

#include <memory>

QByteArray EncodeAvif(const QImage &image) {
    const QImage rgba = image.convertToFormat(QImage::Format_RGBA8888);
    std::unique_ptr<avifImage, decltype(&avifImageDestroy)> avif(
        avifImageCreate(uint32_t(rgba.width()), uint32_t(rgba.height()), 8,
                        AVIF_PIXEL_FORMAT_YUV420),
        avifImageDestroy);
    avifRGBImage rgb;
    avifRGBImageSetDefaults(&rgb, avif.get());
    rgb.format = AVIF_RGB_FORMAT_RGBA;
    // The field is not const because decoding uses the same struct; the conversion to YUV just
    // reads the pixels.
    rgb.pixels = const_cast<uint8_t *>(rgba.constBits());
    rgb.rowBytes = uint32_t(rgba.bytesPerLine());
    if (avifImageRGBToYUV(avif.get(), &rgb) != AVIF_RESULT_OK) return {};
    std::unique_ptr<avifEncoder, decltype(&avifEncoderDestroy)> encoder(avifEncoderCreate(),
                                                                        avifEncoderDestroy);
    encoder->speed = AVIF_SPEED_FASTEST;
    // The scale runs from 0, the best, to 63, the worst.
    encoder->minQuantizer = 20;
    encoder->maxQuantizer = 30;
    avifRWData output = AVIF_DATA_EMPTY;
    QByteArray bytes;
    if (avifEncoderWrite(encoder.get(), avif.get(), &output) == AVIF_RESULT_OK) {
        // This copies the bytes, because the encoder's buffer is freed below.
        bytes = QByteArray(reinterpret_cast<const char *>(output.data), qsizetype(output.size));
    }
    avifRWDataFree(&output);
    return bytes;
}

QByteArray EncodeJxl(const QImage &image) {
    const QImage rgba = image.convertToFormat(QImage::Format_RGBA8888);
    JxlEncoderPtr encoder = JxlEncoderMake(nullptr);
    JxlBasicInfo info;
    JxlEncoderInitBasicInfo(&info);
    info.xsize = uint32_t(rgba.width());
    info.ysize = uint32_t(rgba.height());
    info.bits_per_sample = 8;
    info.num_color_channels = 3;
    // Alpha counts as an extra channel: 3 colours and 1 extra match the 4 channels of the pixel
    // format below.
    info.num_extra_channels = 1;
    info.alpha_bits = 8;
    info.uses_original_profile = JXL_FALSE;
    JxlColorEncoding colour;
    JxlColorEncodingSetToSRGB(&colour, JXL_FALSE);
    if (JxlEncoderSetBasicInfo(encoder.get(), &info) != JXL_ENC_SUCCESS ||
        JxlEncoderSetColorEncoding(encoder.get(), &colour) != JXL_ENC_SUCCESS) {
        return {};
    }
    JxlEncoderFrameSettings *settings = JxlEncoderFrameSettingsCreate(encoder.get(), nullptr);
    JxlEncoderFrameSettingsSetOption(settings, JXL_ENC_FRAME_SETTING_EFFORT, 1);
    // Distance 0 is lossless and 1 about visually lossless, so 1.5 is slightly coarser.
    JxlEncoderSetFrameDistance(settings, 1.5f);
    const JxlPixelFormat format{4, JXL_TYPE_UINT8, JXL_NATIVE_ENDIAN, 0};
    if (JxlEncoderAddImageFrame(settings, &format, rgba.constBits(), size_t(rgba.sizeInBytes())) !=
        JXL_ENC_SUCCESS) {
        return {};
    }
    // Without this the encoder would wait for more frames and not finish the stream.
    JxlEncoderCloseInput(encoder.get());
    QByteArray bytes(64 * 1024, Qt::Uninitialized);
    size_t used = 0;
    for (;;) {
        // The pointer is worked out anew each round because resize may move the buffer. If the
        // first 65536 bytes are all filled, `left` is 0, `used` becomes 65536, the buffer doubles
        // to 131072 and writing goes on at byte 65536.
        auto *next = reinterpret_cast<uint8_t *>(bytes.data()) + used;
        size_t left = size_t(bytes.size()) - used;
        const JxlEncoderStatus status = JxlEncoderProcessOutput(encoder.get(), &next, &left);
        used = size_t(bytes.size()) - left;
        if (status == JXL_ENC_SUCCESS) break;
        if (status != JXL_ENC_NEED_MORE_OUTPUT) return {};
        bytes.resize(bytes.size() * 2);
    }
    bytes.resize(qsizetype(used));
    return bytes;
}
