#include "member_size.h"

#include <QByteArray>
#include <QtEndian>

namespace {

constexpr ZPOS64_T kZip64Marker = 0xFFFFFFFF;
constexpr quint16 kZip64ExtraId = 0x0001;

// The uncompressed size in a zip64 extra field: its first value, present because the record's
// own uncompressed size holds the marker.
bool zip64Size(const QByteArray &extra, ZPOS64_T &size) {
    const auto *bytes = reinterpret_cast<const uchar *>(extra.constData());
    for (qsizetype at = 0; at + 4 <= extra.size();) {
        const quint16 id = qFromLittleEndian<quint16>(bytes + at);
        const quint16 length = qFromLittleEndian<quint16>(bytes + at + 2);
        at += 4;
        if (at + length > extra.size()) return false;
        if (id == kZip64ExtraId) {
            if (length < 8) return false;
            size = qFromLittleEndian<quint64>(bytes + at);
            return true;
        }
        at += length;
    }
    return false;
}

}  // namespace

ZPOS64_T CurrentMemberSize(unzFile zipfile, const unz_file_info64 &info) {
    ZPOS64_T size = info.uncompressed_size;
    if (size != kZip64Marker || info.size_file_extra == 0) return size;
    QByteArray extra(qsizetype(info.size_file_extra), Qt::Uninitialized);
    if (unzGetCurrentFileInfo64(zipfile, nullptr, nullptr, 0, extra.data(), uLong(extra.size()),
                                nullptr, 0) == UNZ_OK) {
        zip64Size(extra, size);
    }
    return size;
}
