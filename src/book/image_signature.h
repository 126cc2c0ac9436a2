#pragma once
// Tells from a member's first bytes whether it may be an image, so that a book's other members
// are skipped without being inflated whole.

#include <QByteArray>

// How many first bytes the test reads: more than any format's header check below needs.
inline constexpr qsizetype kImageSignatureBytes = 256;

// Whether a member of `size` bytes that begins with `head` (its first kImageSignatureBytes
// bytes, or all of it when shorter) may be an image in a format the installed image readers
// decode: JPEG, PNG, GIF, BMP, WebP, TIFF, the PBM/PGM/PPM family, XPM, XBM, MNG, ICNS, ICO
// and CUR, TGA and WBMP. Every member one of those readers takes whole passes, so nothing that
// decodes is skipped; a member that passes but is no image is refused by its decode. The test
// is a table of signatures, with a few header fields for the formats that have none, so it
// costs nanoseconds where asking every reader costs microseconds.
bool MayBeImage(const QByteArray &head, qint64 size);
