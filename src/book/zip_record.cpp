/*
 * Decodes a member's directory record from raw archive bytes, then streams the member it points
 * at. ReadZipRecord comes first, because open relies on the sizes and local offset it fills in,
 * with ApplyZip64 already run on them. open finds where the data begins, and read then hands out
 * the bytes in order, copied as stored or inflated. Position and inflate state persist between
 * reads until close, so there is no seeking back except by opening again.
 */
#include "zip_record.h"

#include <QtEndian>
#include <algorithm>

namespace {

constexpr uint64_t kZip64Marker = 0xFFFFFFFF;
constexpr quint16 kZip64ExtraId = 0x0001;
constexpr quint32 kRecordSignature = 0x02014b50;
constexpr quint32 kLocalHeaderSignature = 0x04034b50;
constexpr int64_t kRecordBytes = 46;
constexpr int64_t kLocalHeaderBytes = 30;
constexpr uint16_t kEncrypted = 1;
constexpr int kStored = 0;
constexpr int kDeflated = 8;
constexpr int64_t kInputChunk = 64 * 1024;

// Does no bounds check: the caller makes sure that `at` plus the size of T lies within the bytes.
template <typename T>
T le(const QByteArray &bytes, qsizetype at) {
    return qFromLittleEndian<T>(bytes.constData() + at);
}

// A short read counts as failure, and `out` has been resized by then either way.
bool readExactly(const ArchiveReadAt &readAt, QByteArray &out, int64_t count, uint64_t offset) {
    out.resize(qsizetype(count));
    return readAt(out.data(), count, offset) == count;
}

}  // namespace

void ApplyZip64(const QByteArray &extra, ZipRecord &record) {
    for (qsizetype at = 0; at + 4 <= extra.size();) {
        const quint16 id = le<quint16>(extra, at);
        // Each block is a 2-byte id, a 2-byte length and its data: at 0 with length 16, the next
        // one starts at 20.
        const qsizetype end = at + 4 + le<quint16>(extra, at + 2);
        if (end > extra.size()) return;
        if (id == kZip64ExtraId) {
            qsizetype value = at + 4;
            for (uint64_t *field : {&record.size, &record.packedSize, &record.localOffset}) {
                // A field without the marker takes no room in the block, so `value` stays put.
                // With only the packed size and offset marked, they come from at + 4 and at + 12.
                if (*field != kZip64Marker) continue;
                if (value + 8 > end) return;
                *field = le<quint64>(extra, value);
                value += 8;
                record.zip64 = true;
            }
            return;
        }
        at = end;
    }
}

bool ReadZipRecord(const ArchiveReadAt &readAt, uint64_t offset, ZipRecord &record) {
    QByteArray fixed;
    if (!readExactly(readAt, fixed, kRecordBytes, offset)) return false;
    if (le<quint32>(fixed, 0) != kRecordSignature) return false;
    // From here the caller's record is overwritten, even if reading the extra field then fails.
    record = ZipRecord{};
    record.flags = le<quint16>(fixed, 8);
    record.method = le<quint16>(fixed, 10);
    record.packedSize = le<quint32>(fixed, 20);
    record.size = le<quint32>(fixed, 24);
    record.localOffset = le<quint32>(fixed, 42);
    const quint16 nameBytes = le<quint16>(fixed, 28);
    const quint16 extraBytes = le<quint16>(fixed, 30);
    QByteArray extra;
    if (!readExactly(readAt, extra, extraBytes, offset + kRecordBytes + nameBytes)) return false;
    ApplyZip64(extra, record);
    record.fixed = std::move(fixed);
    return true;
}

ZipMemberReader::~ZipMemberReader() {
    close();
}

void ZipMemberReader::close() {
    // inflateEnd may only run on a stream that inflateInit2 set up, which m_inflating tracks.
    if (m_inflating) inflateEnd(&m_stream);
    m_inflating = false;
    m_readAt = nullptr;
}

bool ZipMemberReader::open(const ArchiveReadAt &readAt, const ZipRecord &record) {
    close();
    if ((record.flags & kEncrypted) || (record.method != kStored && record.method != kDeflated)) {
        return false;
    }
    QByteArray header;
    if (!readExactly(readAt, header, kLocalHeaderBytes, record.localOffset) ||
        le<quint32>(header, 0) != kLocalHeaderSignature) {
        return false;
    }
    m_readAt = readAt;
    m_record = record;
    // The local header has its own name and extra lengths, which can differ from the directory's.
    // Offset 1000 with lengths 8 and 20 puts the data at 1058.
    m_dataOffset =
        record.localOffset + kLocalHeaderBytes + le<quint16>(header, 26) + le<quint16>(header, 28);
    m_packedRead = 0;
    m_produced = 0;
    if (record.method == kDeflated) {
        m_stream = z_stream{};
        // Negative window bits select raw deflate, since zip members carry no zlib header.
        if (inflateInit2(&m_stream, -MAX_WBITS) != Z_OK) return false;
        m_inflating = true;
    }
    return true;
}

int64_t ZipMemberReader::read(char *out, int64_t count) {
    if (!m_readAt) return -1;
    // m_produced never passes the size, so the unsigned difference cannot wrap. With size 100 and
    // 90 produced, a request for 64 becomes 10.
    count = int64_t(
        std::min<uint64_t>(uint64_t(std::max<int64_t>(count, 0)), m_record.size - m_produced));
    if (count == 0) return 0;
    const int64_t done = m_inflating ? readDeflated(out, count) : readStored(out, count);
    if (done > 0) m_produced += uint64_t(done);
    return done;
}

int64_t ZipMemberReader::readStored(char *out, int64_t count) {
    if (m_record.packedSize != m_record.size) return -1;
    const int64_t done = m_readAt(out, count, m_dataOffset + m_produced);
    return done == count ? done : -1;
}

int64_t ZipMemberReader::readDeflated(char *out, int64_t count) {
    m_stream.next_out = reinterpret_cast<Bytef *>(out);
    m_stream.avail_out = uInt(count);
    while (m_stream.avail_out > 0) {
        // Input left over from the previous read is used up before more is fetched.
        if (m_stream.avail_in == 0) {
            const int64_t chunk =
                int64_t(std::min<uint64_t>(kInputChunk, m_record.packedSize - m_packedRead));
            if (chunk <= 0) return -1;  // the stored data ends before the member does
            if (!readExactly(m_readAt, m_input, chunk, m_dataOffset + m_packedRead)) return -1;
            m_packedRead += uint64_t(chunk);
            m_stream.next_in = reinterpret_cast<Bytef *>(m_input.data());
            m_stream.avail_in = uInt(chunk);
        }
        const int status = inflate(&m_stream, Z_NO_FLUSH);
        if (status == Z_STREAM_END) break;
        if (status != Z_OK) return -1;
    }
    // A stream that ends before filling the request is an error, as read has already cut the count
    // to what the record promises.
    const int64_t done = count - int64_t(m_stream.avail_out);
    return done == count ? done : -1;
}
