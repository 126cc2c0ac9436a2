#pragma once
// Books made to cost a reader time or memory, or to trip its reading of the zip format: a
// progressive JPEG of thousands of scans, archives of many directory entries sharing one member,
// of many small text members or of long names, and records whose fields are in zip64 form.

#include <QByteArray>
#include <QSize>

// A progressive JPEG of `size` whose last scan is repeated until it has `scans` scans.
QByteArray JpegWithScans(QSize size, int scans);

// A zip archive of `entries` central directory entries (`prefix` and a number: "zeros-000001",
// ...), all pointing at one deflated member holding `member`, then, when `lastPage` is given, one
// stored member "zz-last" holding it; zip64 end records when the count needs them.
QByteArray SharedMemberBook(int entries, const QByteArray &member, const QByteArray &prefix,
                            const QByteArray &lastPage = {});

// SharedMemberBook of one member of `zeroBytes` zero bytes.
QByteArray SharedZerosBook(int entries, qsizetype zeroBytes);

// Which fields of a directory record hold 0xFFFFFFFF, their values in its zip64 extra field.
struct Zip64Fields {
    bool size = false;
    bool packedSize = false;
    bool offset = false;
};

// A zip archive of a stored note "00-note.txt" and the deflated member "01-page" holding `page`,
// whose directory record gives `fields` in its zip64 extra field (and whose local header gives
// both sizes there when the record gives either).
QByteArray Zip64FieldsBook(const QByteArray &page, Zip64Fields fields);

// `jpeg` with `bytes` inserted after its start marker and the `segments` marker segments after
// it: stray bytes a decoder skips.
QByteArray JpegWithBytesAfter(const QByteArray &jpeg, int segments, const QByteArray &bytes);

// A zip archive of `members` small text members whose names are `nameBytes` bytes long.
QByteArray LongNamesBook(int members, int nameBytes);

// A zip archive of `members` small text members ("note-000001.txt", ...).
QByteArray TextMembersBook(int members);
