#pragma once
// Tells from a member's first bytes whether it may be an image, so that a book's other members
// are skipped without being inflated whole.

#include <QByteArray>

// How many first bytes the test reads: more than any format's header check below needs.
inline constexpr qsizetype kImageSignatureBytes = 256;

// Whether a member of `size` bytes that begins with `head` (its first kImageSignatureBytes
// bytes, or all of it when shorter) may be an image in a format the installed image readers
// decode: JPEG, PNG, GIF, BMP, WebP, AVIF, JPEG XL, TIFF, the PBM/PGM/PPM family, XPM, XBM, MNG,
// ICNS, ICO and CUR, TGA and WBMP. Every member one of those readers decodes passes, so nothing
// that decodes is skipped; a member that passes but is no image is refused by its decode. The test
// is a table of signatures, each followed by a check of the header fields that the format's
// reader requires (a JPEG's first segments, a PNG's header chunk, a BMP's bitmap header...),
// and a few header fields for the formats that have no signature; so it costs nanoseconds
// where asking every reader costs microseconds, and a member that only starts like an image
// (two letters "BM", a JPEG start before zeros) is not inflated. The one departure: a JPEG with
// more stray bytes after its start marker than the head holds, which the decoder would skip, is
// taken for no image.
bool MayBeImage(const QByteArray &head, qint64 size);

// Whether `head` starts an AVIF file or a JPEG XL file (codestream or container): formats read
// by their own libraries rather than by the toolkit's readers.
bool IsAvif(const QByteArray &head);
bool IsJxl(const QByteArray &head);
