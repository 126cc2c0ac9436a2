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

struct archive;

struct StreamMember {
    QString name;     // the member's full name, decoded
    qint64 size = 0;  // uncompressed, as its header declares
    int entry = 0;    // its index among the archive's members, folders included
    bool encrypted = false;
};

class StreamArchive {
public:
    // Lists the members of the archive at `hostPath`; valid() is false when it is not a RAR, 7z
    // or tar archive, or its member headers are encrypted.
    explicit StreamArchive(const QByteArray &hostPath);
    // The same for archive bytes held in memory.
    static std::unique_ptr<StreamArchive> inMemory(const QByteArray &bytes);
    ~StreamArchive();
    StreamArchive(const StreamArchive &) = delete;
    StreamArchive &operator=(const StreamArchive &) = delete;

    bool valid() const { return m_valid; }
    // Its regular files with a declared size above 0, in archive order.
    const std::vector<StreamMember> &members() const { return m_members; }

    // Opens the listed member at archive index `entry` for reading from its first byte, and
    // gives its size; false when no such member is listed, it is encrypted, or the stream can
    // no longer reach it.
    bool openMember(int entry, int64_t &size);
    // Reads up to `count` next bytes of the member opened last: how many were read, short only
    // at its end; -1 when its bytes cannot be read.
    int64_t readMember(char *out, int64_t count);

    // How many times the stream has been started from the archive's first member, the listing
    // included: a test and a benchmark watch that reading forwards never starts it again.
    int passes() const { return m_passes; }

private:
    StreamArchive(const QByteArray &source, bool inMemory);
    void list();
    bool start();
    void close();
    // Moves the stream to the header of `entry`; false when the archive ends first.
    bool seekHeader(int entry);

    QByteArray m_source;  // a path on this machine, or the archive's bytes
    bool m_inMemory = false;
    std::vector<StreamMember> m_members;
    bool m_valid = false;
    struct archive *m_archive = nullptr;
    int m_next = 0;           // the index of the header the stream reads next
    bool m_dataRead = false;  // whether the data of the header at m_next - 1 has been read
    int m_passes = 0;
};
