#include "image_signature.h"

#include <QByteArrayView>
#include <QtEndian>

namespace {

using Head = QByteArrayView;

quint16 le16(Head head, qsizetype at) {
    return qFromLittleEndian<quint16>(head.data() + at);
}

quint32 le32(Head head, qsizetype at) {
    return qFromLittleEndian<quint32>(head.data() + at);
}

quint32 be32(Head head, qsizetype at) {
    return qFromBigEndian<quint32>(head.data() + at);
}

uchar byteAt(Head head, qsizetype at) {
    return uchar(head[at]);
}

// The segments after a JPEG's start marker, walked as the decoder walks them (stray bytes and
// fill bytes before a marker skipped): the first marker must be one that may come before the
// frame, and at least one must start in the head. A frame header read whole must declare a
// picture.
bool jpegHeader(Head head, qint64) {
    qsizetype at = 2;
    bool seen = false;
    while (at < head.size()) {
        const qsizetype found = head.indexOf('\xFF', at);
        if (found < 0) return seen;
        at = found;
        while (at < head.size() && byteAt(head, at) == 0xFF) ++at;
        if (at == head.size()) return seen;
        const uchar marker = byteAt(head, at++);
        if (marker == 0) continue;  // a stuffed zero, skipped by the decoder
        if (marker == 0xD8 || marker == 0xD9 || marker == 0xDA) return false;
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) continue;  // no length
        seen = true;
        if (at + 2 > head.size()) return true;
        const qsizetype length = qFromBigEndian<quint16>(head.data() + at);
        const bool frame =
            marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame && at + 7 <= head.size()) {
            const uint height = qFromBigEndian<quint16>(head.data() + at + 3);
            const uint width = qFromBigEndian<quint16>(head.data() + at + 5);
            return width != 0 && height != 0;
        }
        at += std::max<qsizetype>(length, 2);
    }
    return seen;
}

// The header chunk that must follow the signature: its length, name, a size and a known bit
// depth for a known colour type.
bool pngHeader(Head head, qint64) {
    constexpr qsizetype kEnd = 8 + 8 + 13;
    if (head.size() < kEnd || be32(head, 8) != 13 || head.sliced(12, 4) != "IHDR") return false;
    const quint32 width = be32(head, 16), height = be32(head, 20);
    const uchar depth = byteAt(head, 24), colour = byteAt(head, 25);
    const bool knownDepth = depth == 1 || depth == 2 || depth == 4 || depth == 8 || depth == 16;
    const bool knownColour =
        colour == 0 || colour == 2 || colour == 3 || colour == 4 || colour == 6;
    return width != 0 && height != 0 && width <= 0x7FFFFFFF && height <= 0x7FFFFFFF && knownDepth &&
           knownColour;
}

// The file header and the bitmap header after it: a known header length, one plane, a known
// depth and compression, a width and a height.
bool bmpHeader(Head head, qint64 size) {
    if (head.size() < 26) return false;
    const quint32 dataOffset = le32(head, 10), headerLength = le32(head, 14);
    if (dataOffset < 14 + 12 || qint64(dataOffset) > size) return false;
    if (headerLength == 12) {  // the OS/2 form: 16-bit sides
        const quint16 depth = le16(head, 24);
        return le16(head, 18) != 0 && le16(head, 20) != 0 && le16(head, 22) == 1 &&
               (depth == 1 || depth == 4 || depth == 8 || depth == 24);
    }
    const bool known = headerLength == 40 || headerLength == 52 || headerLength == 56 ||
                       headerLength == 64 || headerLength == 108 || headerLength == 124;
    if (!known || head.size() < 34) return false;
    const qint32 width = qint32(le32(head, 18)), height = qint32(le32(head, 22));
    const quint16 planes = le16(head, 26), depth = le16(head, 28);
    const quint32 compression = le32(head, 30);
    const bool knownDepth =
        depth == 1 || depth == 4 || depth == 8 || depth == 16 || depth == 24 || depth == 32;
    return width > 0 && height != 0 && planes == 1 && knownDepth &&
           (compression <= 3 || compression == 6);
}

// The offset of the first directory, inside the file.
bool tiffHeader(Head head, qint64 size) {
    if (head.size() < 8) return false;
    const bool little = head[0] == 'I';
    const quint32 offset = little ? le32(head, 4) : be32(head, 4);
    return offset >= 8 && qint64(offset) < size;
}

bool bigTiffHeader(Head head, qint64 size) {
    if (head.size() < 16) return false;
    const bool little = head[0] == 'I';
    const quint64 offset = little ? qFromLittleEndian<quint64>(head.data() + 8)
                                  : qFromBigEndian<quint64>(head.data() + 8);
    const quint16 bytesPerOffset =
        little ? le16(head, 4) : qFromBigEndian<quint16>(head.data() + 4);
    return bytesPerOffset == 8 && offset >= 16 && offset < quint64(size);
}

// The magic number is followed by white space or a comment.
bool pnmHeader(Head head, qint64) {
    if (head.size() < 3) return false;
    const char next = head[2];
    return next == ' ' || next == '\t' || next == '\n' || next == '\r' || next == '#';
}

// The first quoted string holds the width, the height, the colour count and the characters per
// pixel.
bool xpmHeader(Head head, qint64) {
    const qsizetype quote = head.indexOf('"');
    if (quote < 0) return false;
    qsizetype at = quote + 1;
    for (int field = 0; field < 4; ++field) {
        while (at < head.size() && (head[at] == ' ' || head[at] == '\t')) ++at;
        const qsizetype digits = at;
        while (at < head.size() && head[at] >= '0' && head[at] <= '9') ++at;
        if (at == digits) return at == head.size();  // cut by the head's end: undecided
    }
    return true;
}

// The chunk names of a WebP: plain, lossless or extended.
bool webpHeader(Head head, qint64) {
    if (head.size() < 16) return false;
    const Head chunk = head.sliced(12, 4);
    return chunk == "VP8 " || chunk == "VP8L" || chunk == "VP8X";
}

// The length in the header covers the header and lies within the file.
bool icnsHeader(Head head, qint64 size) {
    return head.size() >= 8 && be32(head, 4) >= 8 && qint64(be32(head, 4)) <= size;
}

bool signatureAlone(Head, qint64) {
    return true;
}

// Bytes a format's files start with (and for some more bytes at an offset), and the header
// check that decides on the bytes after them.
struct Signature {
    Head start;
    bool (*header)(Head head, qint64 size) = signatureAlone;
    qsizetype offset = 0;
    Head atOffset = {};
};

constexpr Signature kSignatures[] = {
    // JPEG, PNG, MNG
    {"\xFF\xD8", jpegHeader},
    {"\x89PNG\r\n\x1A\n", pngHeader},
    {"\x8AMNG\r\n\x1A\n"},
    // GIF, BMP, WebP
    {"GIF87a"},
    {"GIF89a"},
    {"BM", bmpHeader},
    {"RIFF", webpHeader, 8, "WEBP"},
    // TIFF and BigTIFF, little- and big-endian
    {Head("II*\0", 4), tiffHeader},
    {Head("MM\0*", 4), tiffHeader},
    {Head("II+\0", 4), bigTiffHeader},
    {Head("MM\0+", 4), bigTiffHeader},
    // PBM, PGM and PPM, each as text and as binary
    {"P1", pnmHeader},
    {"P2", pnmHeader},
    {"P3", pnmHeader},
    {"P4", pnmHeader},
    {"P5", pnmHeader},
    {"P6", pnmHeader},
    // XPM, ICNS
    {"/* XPM", xpmHeader},
    {"icns", icnsHeader},
};

// JPEG XL: a bare codestream, and the container's signature box.
constexpr Head kJxlCodestream("\xFF\x0A");
constexpr Head kJxlContainer("\0\0\0\x0CJXL \r\n\x87\n", 12);

bool matches(Head head, const Signature &signature) {
    return head.startsWith(signature.start) &&
           (signature.atOffset.isEmpty() ||
            head.sliced(std::min(head.size(), signature.offset)).startsWith(signature.atOffset));
}

// ICO and CUR have no signature: a reserved zero word, then the type, 1 for icons and 2 for
// cursors, then the directory's first entry.
bool isIconDirectory(Head head) {
    constexpr qsizetype kDirectoryAndFirstEntry = 6 + 16;
    return head.size() >= kDirectoryAndFirstEntry && le16(head, 0) == 0 &&
           (le16(head, 2) == 1 || le16(head, 2) == 2);
}

// TGA has no signature: uncompressed true colour (type 2) of 16, 24 or 32 bits, the only kind
// the reader takes.
bool isTrueColourTga(Head head) {
    constexpr qsizetype kHeaderBytes = 18;
    if (head.size() < kHeaderBytes || head[2] != 2) return false;
    const int depth = uchar(head[16]);
    return depth == 16 || depth == 24 || depth == 32;
}

// WBMP has no signature: type 0, a zero fixed header and the width and height as big-endian
// base-128 numbers of up to four bytes, followed by exactly the image's rows of whole bytes
// (computed in 32 bits, as the reader does).
bool isWbmp(Head head, qint64 size) {
    if (head.size() < 2 || head[0] != 0 || head[1] != 0) return false;
    qsizetype at = 2;
    quint32 sides[2] = {};
    for (quint32 &side : sides) {
        uchar byte = 0x80;
        for (int count = 0; byte & 0x80; ++count) {
            if (count == 4 || at >= head.size()) return false;
            byte = uchar(head[at++]);
            side = (side << 7) | (byte & 0x7F);
        }
    }
    const quint32 rows = sides[1] * ((sides[0] + 7) / 8);
    return qint64(rows) == size - at;
}

// XBM is C source: before its first line that starts with "#", lines are skipped; that line
// must be the width's "#define".
bool isXbm(Head head) {
    for (qsizetype line = 0; line < head.size();) {
        if (head[line] == '#') return head.sliced(line).startsWith("#define");
        const qsizetype end = head.indexOf('\n', line);
        if (end < 0) return false;
        line = end + 1;
    }
    return false;
}

}  // namespace

bool IsAvif(const QByteArray &head) {
    // An ISO media file whose file-type box names an AVIF brand, major or compatible.
    const Head bytes(head);
    if (bytes.size() < 16 || bytes.sliced(4, 4) != "ftyp") return false;
    const qsizetype end = std::min<qsizetype>(bytes.size(), be32(bytes, 0));
    for (qsizetype at = 8; at + 4 <= end; at += at == 8 ? 8 : 4) {
        const Head brand = bytes.sliced(at, 4);
        if (brand == "avif" || brand == "avis") return true;
    }
    return false;
}

bool IsJxl(const QByteArray &head) {
    return head.startsWith(kJxlCodestream) || head.startsWith(kJxlContainer);
}

bool MayBeImage(const QByteArray &head, qint64 size) {
    const Head bytes(head);
    for (const Signature &signature : kSignatures) {
        if (matches(bytes, signature) && signature.header(bytes, size)) return true;
    }
    return IsAvif(head) || IsJxl(head) || isIconDirectory(bytes) || isTrueColourTga(bytes) ||
           isWbmp(bytes, size) || isXbm(bytes);
}
