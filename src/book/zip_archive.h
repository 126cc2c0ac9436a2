#pragma once
// A zip book, read through minizip's unzip API.

#include <unzip.h>

#include "archive.h"
#include "zip_record.h"

class ZipArchive : public Archive {
public:
    // Takes over an open handle (see archive_file.h, or an archive in memory); `readAt` reads
    // the same archive's bytes, for the members whose record gives zip64 fields.
    explicit ZipArchive(unzFile zipfile, ArchiveReadAt readAt = {})
        : m_zipfile(zipfile), m_readAt(std::move(readAt)) {}
    ~ZipArchive() override;
    ZipArchive(const ZipArchive &) = delete;
    ZipArchive &operator=(const ZipArchive &) = delete;

    // The zip archive at `hostPath`, or nullptr when it is none.
    static std::unique_ptr<ZipArchive> open(const QByteArray &hostPath);

    std::vector<BookPage> members() override;
    MemberOpen openMember(const MemberPosition &position, uint64_t &size) override;
    int64_t readMember(char *out, int64_t count) override;

private:
    void closeMember();

    unzFile m_zipfile;
    ArchiveReadAt m_readAt;
    bool m_memberOpen = false;
    // A member minizip cannot locate (see zip_record.h), read from the archive's bytes instead.
    ZipMemberReader m_zip64Member;
};
