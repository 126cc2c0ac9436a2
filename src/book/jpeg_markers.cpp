#include "jpeg_markers.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr unsigned char kMarker = 0xFF;
constexpr unsigned char kStartOfImage = 0xD8;
constexpr unsigned char kEndOfImage = 0xD9;
constexpr unsigned char kStartOfScan = 0xDA;
constexpr unsigned char kFirstRestart = 0xD0;
constexpr unsigned char kLastRestart = 0xD7;

unsigned byteAt(const QByteArray &data, qsizetype at) {
    return static_cast<unsigned char>(data[at]);
}

unsigned bigEndian16(const QByteArray &data, qsizetype at) {
    return byteAt(data, at) << 8 | byteAt(data, at + 1);
}

// Start-of-frame markers: C0 to CF less C4 (Huffman tables), C8 (reserved) and CC (arithmetic
// conditioning). Progressive ones are C2, C6, CA and CE.
bool isStartOfFrame(unsigned marker) {
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

bool isProgressive(unsigned marker) {
    return marker == 0xC2 || marker == 0xC6 || marker == 0xCA || marker == 0xCE;
}

qint64 blocks(qint64 pixels, unsigned factor, unsigned maxFactor) {
    const qint64 samples = (pixels * factor + maxFactor - 1) / maxFactor;
    return (samples + 7) / 8;
}

// The coefficient buffer of a frame header (segment payload at `at`, `length` bytes long).
qint64 coefficientBytes(const QByteArray &data, qsizetype at, unsigned length) {
    if (length < 6) return 0;
    const qint64 height = bigEndian16(data, at + 1);
    const qint64 width = bigEndian16(data, at + 3);
    const unsigned components = byteAt(data, at + 5);
    if (length < 6 + 3 * components) return 0;
    unsigned maxH = 1, maxV = 1;
    for (unsigned i = 0; i < components; ++i) {
        const unsigned sampling = byteAt(data, at + 6 + 3 * i + 1);
        maxH = std::max(maxH, sampling >> 4);
        maxV = std::max(maxV, sampling & 0x0F);
    }
    qint64 total = 0;
    for (unsigned i = 0; i < components; ++i) {
        const unsigned sampling = byteAt(data, at + 6 + 3 * i + 1);
        const unsigned h = std::max(1u, sampling >> 4), v = std::max(1u, sampling & 0x0F);
        total += blocks(width, h, maxH) * blocks(height, v, maxV) * 64 * 2;
    }
    return total;
}

// The position of the marker that ends the entropy-coded data starting at `at`: the first FF
// followed by neither a stuffed zero nor a restart marker.
qsizetype endOfEntropyData(const QByteArray &data, qsizetype at) {
    const char *begin = data.constData();
    const qsizetype size = data.size();
    while (at + 1 < size) {
        const void *found = std::memchr(begin + at, kMarker, size_t(size - at - 1));
        if (found == nullptr) return size;
        at = static_cast<const char *>(found) - begin;
        const unsigned next = byteAt(data, at + 1);
        if (next != 0 && next != kMarker && !(next >= kFirstRestart && next <= kLastRestart)) {
            return at;
        }
        at += next == kMarker ? 1 : 2;
    }
    return size;
}

}  // namespace

bool IsJpeg(const QByteArray &data) {
    return data.size() >= 3 && byteAt(data, 0) == kMarker && byteAt(data, 1) == kStartOfImage &&
           byteAt(data, 2) == kMarker;
}

JpegLayout InspectJpeg(const QByteArray &data) {
    JpegLayout layout;
    qsizetype at = 2;
    const qsizetype size = data.size();
    while (at + 1 < size && layout.scans <= kMaxJpegScans) {
        if (byteAt(data, at) != kMarker) break;
        const unsigned marker = byteAt(data, at + 1);
        at += 2;
        if (marker == kMarker) {  // fill bytes before a marker
            --at;
            continue;
        }
        if (marker == kEndOfImage) break;
        if (marker >= kFirstRestart && marker <= kLastRestart) continue;
        if (at + 2 > size) break;
        const unsigned length = bigEndian16(data, at);
        if (length < 2 || at + length > size) break;
        if (isStartOfFrame(marker) && isProgressive(marker)) {
            layout.progressive = true;
            layout.coefficientBytes = coefficientBytes(data, at + 2, length - 2);
        }
        at += length;
        if (marker == kStartOfScan) {
            ++layout.scans;
            at = endOfEntropyData(data, at);
        }
    }
    return layout;
}
