#pragma once
// A zip book, read through minizip's unzip API.

#include <unzip.h>

#include "archive.h"

class ZipArchive : public Archive {
public:
    // Takes over an open handle (see archive_file.h, or an archive in memory).
    explicit ZipArchive(unzFile zipfile) : m_zipfile(zipfile) {}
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
    bool m_memberOpen = false;
};
