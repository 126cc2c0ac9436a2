#include "zip_archive.h"

#include <algorithm>
#include <climits>

#include "archive_file.h"
#include "member_name.h"
#include "member_size.h"

namespace {

// A zip member name is at most 65535 bytes: one buffer this size holds any of them whole.
constexpr int kNameBufferSize = 65536;
// The declared entry count only sizes the first allocation; hostile archives declare millions.
constexpr ZPOS64_T kMaxReservedPages = 4096;

MemberPosition toPosition(const unz64_file_pos &position) {
    return {position.pos_in_zip_directory, position.num_of_file};
}

unz64_file_pos toZip(const MemberPosition &position) {
    return {position.offset, position.index};
}

// The current member as a page, its name's bytes in `nameBytes`; false when it is empty (a folder
// entry, an empty file) or its directory record cannot be read.
bool currentPage(unzFile zipfile, QByteArray &nameBuffer, BookPage &page, qsizetype &nameBytes) {
    unz_file_info64 info;
    if (unzGetCurrentFileInfo64(zipfile, &info, nameBuffer.data(), nameBuffer.size(), nullptr, 0,
                                nullptr, 0) != UNZ_OK) {
        return false;
    }
    if (CurrentMemberSize(zipfile, info) == 0) return false;
    unz64_file_pos position;
    if (unzGetFilePos64(zipfile, &position) != UNZ_OK) return false;
    page.position = toPosition(position);
    // Names end at their first zero byte, as the C string they are read into.
    const QByteArray name(nameBuffer.constData(),
                          qsizetype(qstrnlen(nameBuffer.constData(), uint(info.size_filename))));
    page.name = DecodeMemberName(name, (info.flag & kZipFlagUtf8Name) != 0);
    nameBytes = name.size();
    return true;
}

}  // namespace

ZipArchive::~ZipArchive() {
    closeMember();
    unzClose(m_zipfile);
}

std::unique_ptr<ZipArchive> ZipArchive::open(const QByteArray &hostPath) {
    ArchiveReadAt readAt;
    unzFile zipfile = OpenArchiveFile(hostPath, &readAt);
    return zipfile ? std::make_unique<ZipArchive>(zipfile, std::move(readAt)) : nullptr;
}

std::vector<BookPage> ZipArchive::members() {
    closeMember();
    std::vector<BookPage> pages;
    unz_global_info64 global;
    if (unzGetGlobalInfo64(m_zipfile, &global) == UNZ_OK) {
        pages.reserve(std::min(global.number_entry, kMaxReservedPages));
    }
    QByteArray nameBuffer(kNameBufferSize, Qt::Uninitialized);
    ListingBounds bounds;
    for (int status = unzGoToFirstFile(m_zipfile); status == UNZ_OK && bounds.nextRecord();
         status = unzGoToNextFile(m_zipfile)) {
        BookPage page;
        qsizetype nameBytes = 0;
        if (!currentPage(m_zipfile, nameBuffer, page, nameBytes)) continue;
        if (!bounds.keepName(nameBytes)) break;
        pages.push_back(std::move(page));
    }
    return pages;
}

MemberOpen ZipArchive::openMember(const MemberPosition &position, uint64_t &size) {
    closeMember();
    unz64_file_pos at = toZip(position);
    if (unzGoToFilePos64(m_zipfile, &at) != UNZ_OK) return MemberOpen::Missing;
    // The record read from the archive's bytes gives the size minizip's would, zip64 applied,
    // without minizip reading the record once more a byte at a time.
    ZipRecord record;
    if (m_readAt && ReadZipRecord(m_readAt, position.offset, record)) {
        size = record.size;
        if (record.zip64) {
            return m_zip64Member.open(m_readAt, record) ? MemberOpen::Opened
                                                        : MemberOpen::Unreadable;
        }
    } else {
        unz_file_info64 info;
        if (unzGetCurrentFileInfo64(m_zipfile, &info, nullptr, 0, nullptr, 0, nullptr, 0) !=
            UNZ_OK) {
            return MemberOpen::Unreadable;
        }
        size = CurrentMemberSize(m_zipfile, info);
    }
    m_memberOpen = unzOpenCurrentFile(m_zipfile) == UNZ_OK;
    return m_memberOpen ? MemberOpen::Opened : MemberOpen::Unreadable;
}

MemberRead ZipArchive::readWithin(const MemberPosition &position, uint64_t limit,
                                  qsizetype headBytes, HeadCheck wanted, QByteArray &data) {
    // A zip64 record's true offset and sizes are in its extra field, not among the fixed ones.
    ZipRecord record;
    const bool known =
        m_readAt && ReadZipRecord(m_readAt, position.offset, record) && !record.zip64;
    if (known && m_refused && m_refused->fixed == record.fixed &&
        m_refused->headBytes == headBytes && m_refused->wanted == wanted) {
        if (record.size > limit) return MemberRead::OverLimit;
        data = m_refused->head;
        return MemberRead::Refused;
    }
    const MemberRead read = ReadMember(*this, position, limit, headBytes, wanted, data);
    if (known && read == MemberRead::Refused) {
        m_refused = Refusal{std::move(record.fixed), headBytes, wanted, data};
    }
    return read;
}

int64_t ZipArchive::readMember(char *out, int64_t count) {
    if (m_zip64Member.isOpen()) return m_zip64Member.read(out, count);
    if (!m_memberOpen) return -1;
    int64_t done = 0;
    while (done < count) {
        const unsigned chunk = unsigned(std::min<int64_t>(count - done, INT_MAX));
        const int read = unzReadCurrentFile(m_zipfile, out + done, chunk);
        if (read < 0) return -1;
        if (read == 0) break;
        done += read;
    }
    return done;
}

void ZipArchive::closeMember() {
    if (m_memberOpen) unzCloseCurrentFile(m_zipfile);
    m_memberOpen = false;
    m_zip64Member.close();
}
