/*
 * Collects members in the order they are added and writes them through minizip into a byte array,
 * which can be saved to disk or reopened in memory. Nothing is written until the bytes are asked
 * for, and each request builds the archive anew from the collected members. A member with a
 * declared size goes down a raw path, where the size and CRC are handed to minizip instead of
 * being worked out by it.
 */
#include "zip_builder.h"

#include <zip.h>
#include <zlib.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cstring>

#include "memory_zip_io.h"

namespace {

constexpr uLong kMsDosFolderAttribute = 0x10;

// Writes the member's bytes as they are, with the declared size and the true CRC in the headers.
bool writeRaw(zipFile zip, const ZipMember &member) {
    const auto crc = crc32(0, reinterpret_cast<const Bytef *>(member.data.constData()),
                           uInt(member.data.size()));
    if (zipWriteInFileInZip(zip, member.data.constData(), unsigned(member.data.size())) != ZIP_OK) {
        return false;
    }
    // Raw closing takes the size as given: 10 bytes of data declared as 100 get headers that
    // promise 100, with the CRC of the 10.
    return zipCloseFileInZipRaw64(zip, ZPOS64_T(member.declaredSize), crc) == ZIP_OK;
}

bool writeMember(zipFile zip, const ZipMember &member) {
    zip_fileinfo info{};
    info.tmz_date = {0, 0, 12, 1, 0, 2024};  // fixed: the same archive bytes on every run
    info.external_fa = member.folder ? kMsDosFolderAttribute : 0;
    // A declared size of 0 counts too; only a negative one means the true size.
    const bool raw = member.declaredSize >= 0;
    // Raw data is not compressed here, so its method must say stored even if the member asks for
    // deflate.
    const int method = member.deflated && !raw ? Z_DEFLATED : 0;
    const uLong flags = member.utf8Name ? (1ul << 11) : 0;
    if (zipOpenNewFileInZip4_64(zip, member.name.constData(), &info, nullptr, 0, nullptr, 0,
                                nullptr, method, Z_DEFAULT_COMPRESSION, raw ? 1 : 0, -MAX_WBITS,
                                DEF_MEM_LEVEL, Z_DEFAULT_STRATEGY, nullptr, 0, 0, flags,
                                0) != ZIP_OK) {
        return false;
    }
    if (raw) return writeRaw(zip, member);
    if (!member.data.isEmpty() &&
        zipWriteInFileInZip(zip, member.data.constData(), unsigned(member.data.size())) != ZIP_OK) {
        return false;
    }
    return zipCloseFileInZip(zip) == ZIP_OK;
}

}  // namespace

ZipBuilder &ZipBuilder::add(ZipMember member) {
    m_members.push_back(std::move(member));
    return *this;
}

ZipBuilder &ZipBuilder::add(const QByteArray &name, const QByteArray &data) {
    return add(ZipMember{.name = name, .data = data});
}

ZipBuilder &ZipBuilder::addFolder(const QByteArray &name) {
    return add(ZipMember{.name = name, .data = {}, .folder = true});
}

QByteArray ZipBuilder::bytes() const {
    QByteArray archive;
    zlib_filefunc64_def io = MemoryZipIo(&archive);
    zipFile zip = zipOpen2_64("memory", APPEND_STATUS_CREATE, nullptr, &io);
    if (zip == nullptr) return {};
    bool ok = true;
    for (const ZipMember &member : m_members) ok = ok && writeMember(zip, member);
    // The close comes first in the condition so that the handle is released even after a member
    // failed.
    ok = zipClose(zip, nullptr) == ZIP_OK && ok;
    return ok ? archive : QByteArray();
}

bool ZipBuilder::write(const QString &path) const {
    const QByteArray archive = bytes();
    // Empty bytes mean a failed build, as even an archive without members has an end record.
    if (archive.isEmpty() || !QDir().mkpath(QFileInfo(path).absolutePath())) return false;
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(archive) == archive.size();
}

unzFile OpenMemoryArchive(QByteArray *bytes) {
    zlib_filefunc64_def io = MemoryZipIo(bytes);
    return unzOpen2_64("memory", &io);
}

std::function<int64_t(char *out, int64_t count, uint64_t offset)> MemoryReadAt(
    const QByteArray *bytes) {
    return [bytes](char *out, int64_t count, uint64_t offset) -> int64_t {
        if (offset >= uint64_t(bytes->size())) return 0;
        // A read over the end is cut short: 4 bytes asked at offset 8 of 10 give 2. The check
        // above keeps the difference positive.
        const int64_t done = std::min<int64_t>(count, bytes->size() - qsizetype(offset));
        std::memcpy(out, bytes->constData() + offset, size_t(done));
        return done;
    };
}
