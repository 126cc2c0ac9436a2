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
    writer.setProgressiveScanWrite(true);
    writer.write(DrawPage(size, 1));
    return jpeg;
}

QByteArray rawDeflate(const QByteArray &data) {
    z_stream stream{};
    deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 9, Z_DEFAULT_STRATEGY);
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

template <typename T>
void put(QByteArray &out, T value) {
    char bytes[sizeof(T)];
    qToLittleEndian(value, bytes);
    out.append(bytes, sizeof(T));
}

}  // namespace

QByteArray JpegWithScans(QSize size, int scans) {
    const QByteArray jpeg = progressiveJpeg(size);
    // Entropy-coded data holds no FF DA (an FF there is followed by 00 or a restart marker), so
    // the last FF DA is the last scan's header; the file ends with its end-of-image marker.
    const qsizetype last = jpeg.lastIndexOf("\xFF\xDA");
    const QByteArray body = jpeg.left(jpeg.size() - 2);
    const QByteArray lastScan = body.mid(last);
    int present = 0;
    for (qsizetype at = body.indexOf("\xFF\xDA"); at >= 0; at = body.indexOf("\xFF\xDA", at + 2)) {
        ++present;
    }
    QByteArray out = body;
    out.reserve(body.size() + lastScan.size() * std::max(0, scans - present) + 2);
    for (int i = present; i < scans; ++i) out.append(lastScan);
    return out.append("\xFF\xD9", 2);
}

QByteArray SharedZerosBook(int entries, qsizetype zeroBytes) {
    const QByteArray zeros(zeroBytes, '\0');
    const QByteArray packed = rawDeflate(zeros);
    const quint32 crc =
        quint32(crc32(0, reinterpret_cast<const Bytef *>(zeros.constData()), uInt(zeros.size())));
    const QByteArray localName = "zeros";
    QByteArray zip;
    put<quint32>(zip, 0x04034b50);
    put<quint16>(zip, 20);
    put<quint16>(zip, 0);
    put<quint16>(zip, Z_DEFLATED);
    put<quint32>(zip, 0);  // time and date
    put<quint32>(zip, crc);
    put<quint32>(zip, quint32(packed.size()));
    put<quint32>(zip, quint32(zeros.size()));
    put<quint16>(zip, quint16(localName.size()));
    put<quint16>(zip, 0);
    zip.append(localName).append(packed);
    const quint64 directoryStart = quint64(zip.size());
    for (int i = 1; i <= entries; ++i) {
        const QByteArray name = "zeros-" + QByteArray::number(i).rightJustified(6, '0');
        put<quint32>(zip, 0x02014b50);
        put<quint16>(zip, 45);
        put<quint16>(zip, 20);
        put<quint16>(zip, 0);
        put<quint16>(zip, Z_DEFLATED);
        put<quint32>(zip, 0);
        put<quint32>(zip, crc);
        put<quint32>(zip, quint32(packed.size()));
        put<quint32>(zip, quint32(zeros.size()));
        put<quint16>(zip, quint16(name.size()));
        put<quint16>(zip, 0);  // extra field
        put<quint16>(zip, 0);  // comment
        put<quint16>(zip, 0);  // disk
        put<quint16>(zip, 0);  // internal attributes
        put<quint32>(zip, 0);  // external attributes
        put<quint32>(zip, 0);  // the one local header
        zip.append(name);
    }
    const quint64 directorySize = quint64(zip.size()) - directoryStart;
    const bool zip64 = entries >= 0xFFFF;
    if (zip64) {
        const quint64 recordStart = quint64(zip.size());
        put<quint32>(zip, 0x06064b50);
        put<quint64>(zip, 44);
        put<quint16>(zip, 45);
        put<quint16>(zip, 45);
        put<quint32>(zip, 0);
        put<quint32>(zip, 0);
        put<quint64>(zip, quint64(entries));
        put<quint64>(zip, quint64(entries));
        put<quint64>(zip, directorySize);
        put<quint64>(zip, directoryStart);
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
    put<quint32>(zip, quint32(directorySize));
    put<quint32>(zip, quint32(directoryStart));
    put<quint16>(zip, 0);
    return zip;
}

QByteArray TextMembersBook(int members) {
    ZipBuilder builder;
    for (int i = 1; i <= members; ++i) {
        const QByteArray number = QByteArray::number(i).rightJustified(6, '0');
        builder.add("note-" + number + ".txt", "Scanned by a friend, note " + number + ".\n");
    }
    return builder.bytes();
}
