#pragma once
// One stream through a book in a RAR, 7z or tar archive, shared by the readers of the pages about
// the page shown: the book's own reader and its workers.
//
// Such a stream cannot seek (see stream_archive.h). With a stream each, every reader would pass
// through the archive to a page jumped to, one pass each; sharing one, the reader that comes
// first makes the pass and the others go on from where it left the stream. The stream also keeps
// the bytes of the last few members read whole, among them the page just before the one it was
// moved to, so that the page before a jump, or the page shown read again for a zoom, costs no
// pass either; and when it starts again from the archive's first member, the run of members just
// before the one asked for, so that paging backwards costs one pass per run rather than per
// page. A reader holds the stream for the whole read of one member.

#include <QByteArray>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "archive.h"
#include "stream_archive.h"

class SharedStream {
public:
    // The archive at `hostPath`; nullptr when it is not a RAR, 7z or tar archive.
    static std::shared_ptr<SharedStream> open(const QByteArray &hostPath);
    explicit SharedStream(std::unique_ptr<StreamArchive> stream) : m_stream(std::move(stream)) {}

    std::vector<BookPage> members();
    MemberOpen openMember(const MemberPosition &position, uint64_t &size);
    int64_t readMember(char *out, int64_t count);
    MemberRead read(const MemberPosition &position, uint64_t limit, qsizetype headBytes,
                    HeadCheck wanted, QByteArray &data);
    // How many times the stream has been started (see StreamArchive::passes).
    int passes();

private:
    const QByteArray *kept(uint64_t entry) const;
    void keep(uint64_t entry, const QByteArray &bytes);
    // Reads and keeps the members just before `entry` that a read of it passes on the way.
    void keepMembersBefore(uint64_t entry, uint64_t limit);

    std::mutex m_mutex;
    std::unique_ptr<StreamArchive> m_stream;
    std::deque<std::pair<uint64_t, QByteArray>> m_kept;  // by entry, the newest last
    // The members just before the page the stream was last started again for, in archive order.
    std::vector<std::pair<uint64_t, QByteArray>> m_run;
};

// A reader of a shared stream: the Archive the book and each of its workers hold.
class SharedStreamArchive : public Archive {
public:
    explicit SharedStreamArchive(std::shared_ptr<SharedStream> stream)
        : m_stream(std::move(stream)) {}

    std::vector<BookPage> members() override { return m_stream->members(); }
    MemberOpen openMember(const MemberPosition &position, uint64_t &size) override {
        return m_stream->openMember(position, size);
    }
    int64_t readMember(char *out, int64_t count) override {
        return m_stream->readMember(out, count);
    }
    MemberRead readWithin(const MemberPosition &position, uint64_t limit, qsizetype headBytes,
                          HeadCheck wanted, QByteArray &data) override {
        return m_stream->read(position, limit, headBytes, wanted, data);
    }

private:
    std::shared_ptr<SharedStream> m_stream;
};
