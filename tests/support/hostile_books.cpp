/*
 * Builds unusual books and pages in memory: JPEGs with repeated scans or inserted bytes, and zips
 * with very many records, zip64 fields or long names. The JPEG functions edit an encoded picture
 * by finding its markers. The zips come either from ZipBuilder or from the little-endian writers
 * here, which append local headers with data, then directory records, then end records. Offsets
 * are read from the size of the growing array, so the order of these appends matters.
 */
#include "hostile_books.h"

#include <zlib.h>

#include <QBuffer>
#include <QImageWriter>
#include <QtEndian>
#include <algorithm>

#include "page_images.h"
#include "zip_builder.h"

namespace {

QByteArray progressiveJpeg(QSize size) {
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    // Progressive writing spreads the picture over several scans, which gives JpegWithScans a
    // refining last scan to repeat.
    writer.setProgressiveScanWrite(true);
    writer.write(DrawPage(size, 1));
    return jpeg;
}

QByteArray rawDeflate(const QByteArray &data) {
    z_stream stream{};
    // Negative window bits give raw deflate data without zlib's header and checksum, which is the
    // form a zip member holds.
    deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 9, Z_DEFAULT_STRATEGY);
    // The bound is large enough for the worst case, so the single deflate call with Z_FINISH can
    // complete.
    QByteArray out(qsizetype(deflateBound(&stream, uLong(data.size()))), Qt::Uninitialized);
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(data.constData()));
    stream.avail_in = uInt(data.size());
    stream.next_out = reinterpret_cast<Bytef *>(out.data());
    stream.avail_out = uInt(out.size());
    deflate(&stream, Z_FINISH);
    out.resize(qsizetype(stream.total_out));
    deflateEnd(&stream);
    return out;
}

// The type named in the call sets the field's width: put<quint16>(zip, 0) appends two bytes, where
// a deduced int would append four.
template <typename T>
void put(QByteArray &out, T value) {
    char bytes[sizeof(T)];
    qToLittleEndian(value, bytes);
    out.append(bytes, sizeof(T));
}

// A local header and its data, deflated or stored, for the zip archives written by hand below.
struct LocalMember {
    QByteArray header;  // the local header with its name (and extra field)
    QByteArray packed;  // the member's data as stored
    quint32 crc = 0;
    quint16 method = Z_DEFLATED;
};

// The checksum covers the unpacked data, whichever method is used. With `zip64Sizes` the size
// fields hold just the marker 0xFFFFFFFF, so the caller must pass an `extra` that carries the real
// sizes.
LocalMember localMember(const QByteArray &name, const QByteArray &data, bool deflated,
                        const QByteArray &extra = {}, bool zip64Sizes = false) {
    LocalMember member;
    member.packed = deflated ? rawDeflate(data) : data;
    member.method = deflated ? Z_DEFLATED : 0;
    member.crc =
        quint32(crc32(0, reinterpret_cast<const Bytef *>(data.constData()), uInt(data.size())));
    QByteArray &out = member.header;
    put<quint32>(out, 0x04034b50);
    // The version a reader needs: 45 for zip64, 20 for deflate.
    put<quint16>(out, zip64Sizes ? 45 : 20);
    put<quint16>(out, 0);
    put<quint16>(out, member.method);
    put<quint32>(out, 0);  // time and date
    put<quint32>(out, member.crc);
    put<quint32>(out, zip64Sizes ? 0xFFFFFFFF : quint32(member.packed.size()));
    put<quint32>(out, zip64Sizes ? 0xFFFFFFFF : quint32(data.size()));
    put<quint16>(out, quint16(name.size()));
    put<quint16>(out, quint16(extra.size()));
    out.append(name).append(extra);
    return member;
}

// A central directory record; the sizes and offset as given (0xFFFFFFFF for zip64 fields).
void putRecord(QByteArray &zip, const QByteArray &name, const LocalMember &member,
               quint32 packedSize, quint32 size, quint32 offset, const QByteArray &extra = {}) {
    put<quint32>(zip, 0x02014b50);
    put<quint16>(zip, 45);
    put<quint16>(zip, 45);
    put<quint16>(zip, 0);
    // Method and checksum come from the member and so agree with its local header. Sizes and
    // offset come from the caller, which lets many records point at one header or hold zip64
    // markers.
    put<quint16>(zip, member.method);
    put<quint32>(zip, 0);
    put<quint32>(zip, member.crc);
    put<quint32>(zip, packedSize);
    put<quint32>(zip, size);
    put<quint16>(zip, quint16(name.size()));
    put<quint16>(zip, quint16(extra.size()));
    put<quint16>(zip, 0);  // comment
    put<quint16>(zip, 0);  // disk
    put<quint16>(zip, 0);  // internal attributes
    put<quint32>(zip, 0);  // external attributes
    put<quint32>(zip, offset);
    zip.append(name).append(extra);
}

// The end records after a directory of `entries` records starting at `directoryStart`: zip64
// ones when the count needs them.
void putEnd(QByteArray &zip, qint64 entries, quint64 directoryStart) {
    // Measured before the end records are appended, while the array still ends with the directory.
    const quint64 directorySize = quint64(zip.size()) - directoryStart;
    // 0xFFFF is itself the marker in the 16-bit count, so 65534 is the largest count written
    // without zip64 records.
    const bool zip64 = entries >= 0xFFFF;
    if (zip64) {
        const quint64 recordStart = quint64(zip.size());
        put<quint32>(zip, 0x06064b50);
        // The size of the rest of this record, without the signature and this field: 2 + 2 + 4 + 4
        // + 4 * 8 = 44.
        put<quint64>(zip, 44);
        put<quint16>(zip, 45);
        put<quint16>(zip, 45);
        put<quint32>(zip, 0);
        put<quint32>(zip, 0);
        put<quint64>(zip, quint64(entries));
        put<quint64>(zip, quint64(entries));
        put<quint64>(zip, directorySize);
        put<quint64>(zip, directoryStart);
        // The locator, which leads a reader from the end of the file back to the zip64 record at
        // `recordStart`.
        put<quint32>(zip, 0x07064b50);
        put<quint32>(zip, 0);
        put<quint64>(zip, recordStart);
        put<quint32>(zip, 1);
    }
    const quint16 count = zip64 ? 0xFFFF : quint16(entries);
    put<quint32>(zip, 0x06054b50);
    put<quint16>(zip, 0);
    put<quint16>(zip, 0);
    put<quint16>(zip, count);
    put<quint16>(zip, count);
    // Size and start stay plain 32-bit values even beside zip64 records, so the directory must
    // start and fit below 4 GiB.
    put<quint32>(zip, quint32(directorySize));
    put<quint32>(zip, quint32(directoryStart));
    put<quint16>(zip, 0);
}

}  // namespace

QByteArray JpegWithScans(QSize size, int scans) {
    const QByteArray jpeg = progressiveJpeg(size);
    // Entropy-coded data holds no FF DA (an FF there is followed by 00 or a restart marker), so
    // the last FF DA is the last scan's header; the file ends with its end-of-image marker.
    const qsizetype last = jpeg.lastIndexOf("\xFF\xDA");
    // The two bytes of the end marker come off here and go back on after the added scans.
    const QByteArray body = jpeg.left(jpeg.size() - 2);
    const QByteArray lastScan = body.mid(last);
    int present = 0;
    for (qsizetype at = body.indexOf("\xFF\xDA"); at >= 0; at = body.indexOf("\xFF\xDA", at + 2)) {
        ++present;
    }
    QByteArray out = body;
    out.reserve(body.size() + lastScan.size() * std::max(0, scans - present) + 2);
    // Adds just the missing scans: with 10 present and 12 wanted, two copies follow; with 8
    // wanted, the picture keeps its 10.
    for (int i = present; i < scans; ++i) out.append(lastScan);
    return out.append("\xFF\xD9", 2);
}

QByteArray SharedMemberBook(int entries, const QByteArray &member, const QByteArray &prefix,
                            const QByteArray &lastPage) {
    // The local header's name is as long as every record's: minizip compares the lengths.
    const LocalMember shared = localMember(prefix + "000000", member, true);
    QByteArray zip = shared.header + shared.packed;
    LocalMember last;
    // Taken before the last page is appended, so it is where that page's local header will start.
    const quint32 lastOffset = quint32(zip.size());
    if (!lastPage.isEmpty()) {
        last = localMember("zz-last", lastPage, false);
        zip.append(last.header).append(last.packed);
    }
    const quint64 directoryStart = quint64(zip.size());
    for (int i = 1; i <= entries; ++i) {
        // Padding to six digits keeps the names as long as the shared header's: 1 becomes 000001.
        // This holds up to 999999 entries, as longer numbers are not cut.
        const QByteArray name = prefix + QByteArray::number(i).rightJustified(6, '0');
        // Offset 0 sends each of these records to the one shared header. The member's data is
        // stored once, and a further entry costs just its record of 46 bytes and its name.
        putRecord(zip, name, shared, quint32(shared.packed.size()), quint32(member.size()), 0);
    }
    if (!lastPage.isEmpty()) {
        putRecord(zip, "zz-last", last, quint32(last.packed.size()), quint32(lastPage.size()),
                  lastOffset);
    }
    // The last page counts too: 65534 entries and a last page make 65535, which brings in the
    // zip64 records.
    putEnd(zip, entries + (lastPage.isEmpty() ? 0 : 1), directoryStart);
    return zip;
}

QByteArray SharedZerosBook(int entries, qsizetype zeroBytes) {
    // Zeros deflate to roughly a thousandth of their size, so the file stays small however often
    // the directory lists them.
    return SharedMemberBook(entries, QByteArray(zeroBytes, '\0'), "zeros-");
}

QByteArray Zip64FieldsBook(const QByteArray &page, Zip64Fields fields) {
    // A note first, so that the page's local header is not at the start of the file.
    const LocalMember note = localMember("00-note.txt", "Scanned by a friend.\n", false);
    QByteArray zip = note.header + note.packed;
    const quint32 offset = quint32(zip.size());
    // A local zip64 field holds both sizes, so either flag puts both there, while the directory
    // record below takes just the marked ones.
    const bool sizes = fields.size || fields.packedSize;
    QByteArray localExtra;
    if (sizes) {
        put<quint16>(localExtra, 0x0001);
        put<quint16>(localExtra, 16);
        put<quint64>(localExtra, quint64(page.size()));
        // The extra field must be ready before localMember packs the page, so the page is deflated
        // here once more for its length; the same input and settings give the same size.
        put<quint64>(localExtra, quint64(rawDeflate(page).size()));
    }
    const LocalMember member = localMember("01-page", page, true, localExtra, sizes);
    zip.append(member.header).append(member.packed);
    // The zip64 values in their fixed order, each only for a field that holds the marker.
    QByteArray values;
    if (fields.size) put<quint64>(values, quint64(page.size()));
    if (fields.packedSize) put<quint64>(values, quint64(member.packed.size()));
    if (fields.offset) put<quint64>(values, offset);
    QByteArray extra;
    // Without values the record gets no extra field. The offset alone gives 8 bytes of values and
    // a field of 12; all three give 24 and 28.
    if (!values.isEmpty()) {
        put<quint16>(extra, 0x0001);
        put<quint16>(extra, quint16(values.size()));
        extra.append(values);
    }
    const quint64 directoryStart = quint64(zip.size());
    // The note is stored, so its packed size is its full size as well.
    putRecord(zip, "00-note.txt", note, quint32(note.packed.size()), quint32(note.packed.size()),
              0);
    putRecord(zip, "01-page", member,
              fields.packedSize ? 0xFFFFFFFF : quint32(member.packed.size()),
              fields.size ? 0xFFFFFFFF : quint32(page.size()), fields.offset ? 0xFFFFFFFF : offset,
              extra);
    putEnd(zip, 2, directoryStart);
    return zip;
}

QByteArray JpegWithBytesAfter(const QByteArray &jpeg, int segments, const QByteArray &bytes) {
    qsizetype at = 2;
    for (int i = 0; i < segments; ++i) {
        // A segment's length counts its own two bytes but not the marker's, hence the added 2:
        // from position 2, a segment of length 16 leads to 20. With no segments the bytes go right
        // after the start marker. `segments` must not reach past the segments that carry a length.
        at += 2 + qFromBigEndian<quint16>(jpeg.constData() + at + 2);
    }
    return QByteArray(jpeg).insert(at, bytes);
}

QByteArray LongNamesBook(int members, int nameBytes) {
    ZipBuilder builder;
    for (int i = 1; i <= members; ++i) {
        const QByteArray number = QByteArray::number(i).rightJustified(6, '0');
        // `nameBytes` must cover the six digits, and the rest is filled up: 20 gives six digits
        // and 14 letters. The number keeps the names distinct.
        builder.add(number + QByteArray(nameBytes - number.size(), 'n'), "note\n");
    }
    return builder.bytes();
}

QByteArray TextMembersBook(int members) {
    ZipBuilder builder;
    for (int i = 1; i <= members; ++i) {
        const QByteArray number = QByteArray::number(i).rightJustified(6, '0');
        // The padded number makes each name and text differ and keeps name order equal to number
        // order up to 999999.
        builder.add("note-" + number + ".txt", "Scanned by a friend, note " + number + ".\n");
    }
    return builder.bytes();
}
