/*
 * Picks a page's codec by its first bytes and computes decode sizes that saturate instead of
 * wrapping.
 */
#include "codec_image.h"

#include <limits>

#include "avif_image.h"
#include "image_signature.h"
#include "jxl_image.h"

std::optional<Codec> CodecFor(const QByteArray &data) {
    const QByteArray head = data.first(std::min(data.size(), kImageSignatureBytes));
    if (IsAvif(head)) return Codec{ReadAvifHeader, DecodeAvif};
    if (IsJxl(head)) return Codec{ReadJxlHeader, DecodeJxl};
    return std::nullopt;
}

long long DecodeBytes(uint64_t width, uint64_t height, long long bytesPerPixel) {
    long long pixels = 0;
    long long bytes = 0;
    // 2^32 - 1 pixels each way make about 1.8e19, past the 9.2e18 a long long holds, so the
    // maximum is returned.
    if (__builtin_mul_overflow(width, height, &pixels) ||
        __builtin_mul_overflow(pixels, bytesPerPixel, &bytes)) {
        return std::numeric_limits<long long>::max();
    }
    return bytes;
}
