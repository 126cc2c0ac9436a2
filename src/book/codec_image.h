#pragma once
// Page formats that the toolkit's image readers do not read (AVIF, JPEG XL), decoded by their
// own libraries behind the same bounds as every page.

#include <QByteArray>
#include <QImage>
#include <cstdint>
#include <optional>

// What a file's header tells before any pixel is decoded.
struct CodecHeader {
    QSize size;                 // invalid when the header does not parse
    long long decodeBytes = 0;  // what the whole decode allocates, the bitmap included
};

// `bytesPerPixel` for each of `width` x `height` pixels, saturated at the largest long long: a
// header may declare up to 2^32 - 1 pixels each way.
long long DecodeBytes(uint64_t width, uint64_t height, long long bytesPerPixel);

// The reader of one format: the header alone, and the first image as 8-bit RGBA (RGBX without
// alpha) in its stored orientation, null when it does not decode or decodes to another size
// than `declared`.
struct Codec {
    CodecHeader (*readHeader)(const QByteArray &data);
    QImage (*decode)(const QByteArray &data, QSize declared);
};

// The codec for `data` when its first bytes show AVIF or JPEG XL; nothing otherwise.
std::optional<Codec> CodecFor(const QByteArray &data);
