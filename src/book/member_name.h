#pragma once
// Archive member names are bytes; books mostly store them as Shift JIS in its Windows form
// (CP932), some flag them as UTF-8 (general-purpose bit 11), and the zip format's own default is
// CP437. Every byte string decodes to some name, so no page is lost for its name.

#include <QByteArray>
#include <QString>

inline constexpr unsigned long kZipFlagUtf8Name = 1ul << 11;

// Decodes with the flagged encoding first (UTF-8 when `utf8Flag`, else CP932), then the other
// one, then CP437, which accepts any bytes.
QString DecodeMemberName(const QByteArray &name, bool utf8Flag);

// Strict decoders: a null string when `bytes` are not valid in that encoding.
QString DecodeCp932(const QByteArray &bytes);
QString DecodeUtf8(const QByteArray &bytes);
// Total: every byte maps to one character.
QString DecodeCp437(const QByteArray &bytes);
