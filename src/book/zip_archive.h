#pragma once
// A zip book, read through minizip's unzip API.

#include <unzip.h>

#include <optional>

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
    // A member whose first bytes were refused last is not opened again for another record that
    // points at it the same way: a hostile book points thousands of records at one member.
    MemberRead readWithin(const MemberPosition &position, uint64_t limit, qsizetype headBytes,
                          HeadCheck wanted, QByteArray &data) override;

private:
    void closeMember();

    // The last member whose first bytes were refused: the fixed fields of its record, the
    // check and the bytes it was shown.
    struct Refusal {
        QByteArray fixed;
        qsizetype headBytes = 0;
        HeadCheck wanted = nullptr;
        QByteArray head;
    };

    unzFile m_zipfile;
    ArchiveReadAt m_readAt;
    bool m_memberOpen = false;
    // A member minizip cannot locate (see zip_record.h), read from the archive's bytes instead.
    ZipMemberReader m_zip64Member;
    std::optional<Refusal> m_refused;
};
