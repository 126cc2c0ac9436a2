/*
 * Picks a page's decoder from its first bytes alone; data shorter than the signature length is
 * tested whole.
 */
#include "codec_image.h"

#include "avif_image.h"
#include "image_signature.h"
#include "jxl_image.h"

std::optional<Codec> CodecFor(const QByteArray &data) {
    const QByteArray head = data.first(std::min(data.size(), kImageSignatureBytes));
    if (IsAvif(head)) return Codec{ReadAvifHeader, DecodeAvif};
    if (IsJxl(head)) return Codec{ReadJxlHeader, DecodeJxl};
    return std::nullopt;
}
