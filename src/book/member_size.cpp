/*
 * Takes the member's size from its directory record, then lets the zip64 extra field, fetched by a
 * second call, correct it.
 */
#include "member_size.h"

#include <QByteArray>

#include "zip_record.h"

ZPOS64_T CurrentMemberSize(unzFile zipfile, const unz_file_info64 &info) {
    ZipRecord record;
    record.size = info.uncompressed_size;
    record.packedSize = info.compressed_size;
    if (info.size_file_extra == 0) return record.size;
    QByteArray extra(qsizetype(info.size_file_extra), Qt::Uninitialized);
    // If this fetch fails, the size from `info` stands.
    if (unzGetCurrentFileInfo64(zipfile, nullptr, nullptr, 0, extra.data(), uLong(extra.size()),
                                nullptr, 0) == UNZ_OK) {
        ApplyZip64(extra, record);
    }
    return record.size;
}
