#include "image_signature.h"

#include <QByteArrayView>
#include <QtEndian>

namespace {

using Head = QByteArrayView;

// Bytes a format's files start with, and for some formats more bytes at an offset.
struct Signature {
    Head start;
    qsizetype offset = 0;
    Head atOffset = {};
};

constexpr Signature kSignatures[] = {
    // JPEG, PNG, MNG
    {"\xFF\xD8"},
    {"\x89PNG\r\n\x1A\n"},
    {"\x8AMNG\r\n\x1A\n"},
    // GIF, BMP, WebP
    {"GIF87a"},
    {"GIF89a"},
    {"BM"},
    {"RIFF", 8, "WEBP"},
    // TIFF and BigTIFF, little- and big-endian
    {Head("II*\0", 4)},
    {Head("MM\0*", 4)},
    {Head("II+\0", 4)},
    {Head("MM\0+", 4)},
    // PBM, PGM and PPM, each as text and as binary
    {"P1"},
    {"P2"},
    {"P3"},
    {"P4"},
    {"P5"},
    {"P6"},
    // XPM, ICNS
    {"/* XPM"},
    {"icns"},
};

bool matches(Head head, const Signature &signature) {
    return head.startsWith(signature.start) &&
           (signature.atOffset.isEmpty() ||
            head.sliced(std::min(head.size(), signature.offset)).startsWith(signature.atOffset));
}

quint16 le16(Head head, qsizetype at) {
    return qFromLittleEndian<quint16>(head.data() + at);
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

bool MayBeImage(const QByteArray &head, qint64 size) {
    const Head bytes(head);
    for (const Signature &signature : kSignatures) {
        if (matches(bytes, signature)) return true;
    }
    return isIconDirectory(bytes) || isTrueColourTga(bytes) || isWbmp(bytes, size) || isXbm(bytes);
}
