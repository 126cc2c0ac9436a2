#pragma once
// A book in a RAR (4 or 5), 7z or tar archive, read through libarchive.
//
// Such archives are read as one stream of members: a solid archive (RAR, 7z) compresses its
// members as one run, so a member can only be reached by inflating every member before it. The
// stream is therefore kept where the last read left it: reading on forwards costs only the
// members in between, and only a read behind the stream starts it again from the archive's
// first member. One object serves one thread at a time.

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

#include "archive.h"

struct archive;
struct archive_entry;

struct StreamMember {
    QString name;     // the member's full name, decoded
    qint64 size = 0;  // uncompressed, as its header declares
    int entry = 0;    // its index among the archive's members, folders included
    bool encrypted = false;
};

class StreamArchive : public Archive {
public:
    // The archive at `hostPath`, or in memory; nullptr when it is not a RAR, 7z or tar archive,
    // or its member headers are encrypted.
    static std::unique_ptr<StreamArchive> open(const QByteArray &hostPath);
    static std::unique_ptr<StreamArchive> inMemory(const QByteArray &bytes);
    ~StreamArchive() override;
    StreamArchive(const StreamArchive &) = delete;
    StreamArchive &operator=(const StreamArchive &) = delete;

    // Its regular files with a declared size above 0, in archive order: one pass through the
    // archive the first time.
    const std::vector<StreamMember> &listing();

    // The listing, each member at the position {0, entry}.
    std::vector<BookPage> members() override;
    // Unreadable for an entry that is no regular file of a size above 0, is encrypted, or that
    // a damaged stream can no longer reach; Missing past the archive's end.
    MemberOpen openMember(const MemberPosition &position, uint64_t &size) override;
    int64_t readMember(char *out, int64_t count) override;

    // Whether the member at `entry` can be read without starting the stream again: it is at or
    // ahead of where the stream is.
    bool reachesOnwards(int entry) const { return m_archive && !behind(entry); }

    // How many times the stream has been started from the archive's first member, the listing
    // included: a test and a benchmark watch that reading forwards never starts it again.
    int passes() const { return m_passes; }

private:
    StreamArchive(const QByteArray &source, bool inMemory);
    static std::unique_ptr<StreamArchive> validOrNull(std::unique_ptr<StreamArchive> archive);
    bool start();
    bool behind(int entry) const {
        return entry < m_next - 1 || (entry == m_next - 1 && m_dataRead);
    }
    void close();
    // Moves the stream to the header of `entry`; nullptr when the archive ends first.
    archive_entry *seekHeader(int entry);

    QByteArray m_source;  // a path on this machine, or the archive's bytes
    bool m_inMemory = false;
    int m_descriptor = -1;  // the file at the path, opened once
    std::vector<StreamMember> m_members;
    bool m_listed = false;
    bool m_valid = false;
    struct archive *m_archive = nullptr;
    archive_entry *m_header = nullptr;  // the header at m_next - 1, owned by the stream
    bool m_atEnd = false;               // whether the last pass ended at the archive's end
    int m_next = 0;                     // the index of the header the stream reads next
    bool m_dataRead = false;  // whether the data of the header at m_next - 1 has been read
    int m_passes = 0;
};
