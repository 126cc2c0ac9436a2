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

// The next marker at or after `at`, found as the decoder finds it: bytes before an FF are
// skipped, FF fill bytes are swallowed, and an FF followed by a zero is skipped as data. `at`
// moves past the marker's code; false at the end of the data.
bool nextMarker(const QByteArray &data, qsizetype &at, unsigned &marker) {
    const char *begin = data.constData();
    const qsizetype size = data.size();
    while (at < size) {
        const void *found = std::memchr(begin + at, kMarker, size_t(size - at));
        if (found == nullptr) return false;
        at = static_cast<const char *>(found) - begin;
        while (at < size && byteAt(data, at) == kMarker) ++at;
        if (at == size) return false;
        marker = byteAt(data, at++);
        if (marker != 0) return true;
    }
    return false;
}

// Markers that stand alone, without a length: restarts and TEM.
bool hasNoLength(unsigned marker) {
    return marker == 0x01 || (marker >= kFirstRestart && marker <= kLastRestart);
}

// How many times FF is followed by DA in `data`, counted up to `limit`. Every scan a decoder
// starts begins with such a pair, however the bytes around it are laid out, so this bounds the
// scans of any decode of `data` from above.
int scanMarkers(const QByteArray &data, int limit) {
    const char *begin = data.constData();
    const qsizetype size = data.size();
    int count = 0;
    for (qsizetype at = 0; at + 1 < size && count < limit;) {
        const void *found = std::memchr(begin + at, kMarker, size_t(size - at - 1));
        if (found == nullptr) break;
        at = static_cast<const char *>(found) - begin + 1;
        if (byteAt(data, at) == kStartOfScan) ++count;
    }
    return count;
}

}  // namespace

bool IsJpeg(const QByteArray &data) {
    return data.size() >= 3 && byteAt(data, 0) == kMarker && byteAt(data, 1) == kStartOfImage &&
           byteAt(data, 2) == kMarker;
}

JpegLayout InspectJpeg(const QByteArray &data) {
    JpegLayout layout;
    layout.scans = scanMarkers(data, kMaxJpegScans + 1);
    // The frame is declared before the first scan; a second frame header is an error to the
    // decoder, so the largest one found stands for it.
    qsizetype at = 2;
    unsigned marker = 0;
    const qsizetype size = data.size();
    while (nextMarker(data, at, marker)) {
        if (marker == kEndOfImage || marker == kStartOfImage || marker == kStartOfScan) break;
        if (hasNoLength(marker)) continue;
        if (at + 2 > size) break;
        const unsigned length = bigEndian16(data, at);
        if (length >= 2 && at + length <= size && isStartOfFrame(marker) && isProgressive(marker)) {
            layout.progressive = true;
            layout.coefficientBytes =
                std::max(layout.coefficientBytes, coefficientBytes(data, at + 2, length - 2));
        }
        at += std::max(length, 2u);
    }
    return layout;
}
