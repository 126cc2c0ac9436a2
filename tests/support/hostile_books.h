#pragma once
// Books made to cost a reader time or memory: a progressive JPEG of thousands of scans, an
// archive of many directory entries sharing one long run of zeros, and an archive of many small
// text members.

#include <QByteArray>
#include <QSize>

// A progressive JPEG of `size` whose last scan is repeated until it has `scans` scans.
QByteArray JpegWithScans(QSize size, int scans);

// A zip archive of `entries` central directory entries ("zeros-000001", ...), all pointing at
// one deflated member of `zeroBytes` zero bytes; zip64 end records when the count needs them.
QByteArray SharedZerosBook(int entries, qsizetype zeroBytes);

// A zip archive of `members` small text members ("note-000001.txt", ...).
QByteArray TextMembersBook(int members);
