#pragma once
// A zip member's directory record read from the archive's own bytes, its zip64 extra field
// applied, and the member read from where the record puts it.
//
// minizip 1.1 takes the zip64 marker 0xFFFFFFFF in a record's sizes and local-header offset
// for plain values on 64-bit hosts (it looks for (unsigned long)-1, which is 2^64 - 1 there), so
// it never reads the zip64 extra field that holds the true values: it takes the uncompressed
// size for 4 GiB, refuses a member whose compressed size is a marker, and looks for a member
// whose offset is a marker 4 GiB into the file. Such a member is read here instead.

#include <zlib.h>

#include <QByteArray>
#include <cstdint>
#include <functional>

// Reads up to `count` bytes at `offset` of the archive file: the count read, short only at its
// end; -1 on failure.
using ArchiveReadAt = std::function<int64_t(char *out, int64_t count, uint64_t offset)>;

struct ZipRecord {
    uint64_t size = 0;        // uncompressed
    uint64_t packedSize = 0;  // as stored
    uint64_t localOffset = 0;
    int method = 0;  // 0 stored, 8 deflated
    uint16_t flags = 0;
    // Whether a field held the zip64 marker, its value taken from the extra field.
    bool zip64 = false;
    // The record's fixed fields as stored (all but its name, extra field and comment): records
    // whose fixed fields are the same open and read the same member the same way.
    QByteArray fixed;
};

// Takes the zip64 extra field's values for the fields of `record` that hold the marker (in their
// fixed order: size, compressed size, offset, each present only for a field that holds it).
void ApplyZip64(const QByteArray &extra, ZipRecord &record);

// The directory record at `offset` of the archive; false when there is none.
bool ReadZipRecord(const ArchiveReadAt &readAt, uint64_t offset, ZipRecord &record);

// A member read from the archive's bytes past its local header: stored or deflated, not
// encrypted.
class ZipMemberReader {
public:
    ZipMemberReader() = default;
    ~ZipMemberReader();
    ZipMemberReader(const ZipMemberReader &) = delete;
    ZipMemberReader &operator=(const ZipMemberReader &) = delete;

    // False when the local header is not where the record says or the member's form is none
    // of those.
    bool open(const ArchiveReadAt &readAt, const ZipRecord &record);
    // Up to `count` next bytes of the member: how many, short only at its end; -1 when its data
    // is damaged or cut short.
    int64_t read(char *out, int64_t count);
    void close();
    bool isOpen() const { return bool(m_readAt); }

private:
    int64_t readStored(char *out, int64_t count);
    int64_t readDeflated(char *out, int64_t count);

    ArchiveReadAt m_readAt;
    ZipRecord m_record;
    uint64_t m_dataOffset = 0;
    uint64_t m_packedRead = 0;
    uint64_t m_produced = 0;
    bool m_inflating = false;
    z_stream m_stream{};
    QByteArray m_input;
};
