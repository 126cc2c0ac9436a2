#pragma once
// File names are bytes, not text: the host may give names that are not UTF-8 (Shift JIS names
// unpacked from Japanese archives, Latin-1 names from old disks). A path string carries those
// bytes losslessly: valid UTF-8 is held as its characters, and each byte that is not part of
// valid UTF-8 as one of the 128 code units U+DC80 to U+DCFF, which no valid UTF-8 decodes to.
// Every way from a path string to the host, a key or a path buffer goes through PathBytes, every
// way back through PathFromBytes; only text drawn on screen goes through DisplayablePath.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

// The path string holding exactly these bytes.
QString PathFromBytes(QByteArrayView bytes);
// The bytes a path string holds; PathBytes(PathFromBytes(b)) == b for every b.
QByteArray PathBytes(const QString &path);
// The path as text to show: each byte that is not UTF-8 becomes U+FFFD.
QString DisplayablePath(const QString &path);
// Bytes as one line of plain ASCII for a terminal: printable ASCII as it is, a backslash doubled,
// every other byte (control characters, line ends, bytes above 0x7E) as \xHH.
QByteArray EscapedBytes(QByteArrayView bytes);
