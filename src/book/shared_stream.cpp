#include "shared_stream.h"

#include <algorithm>
#include <climits>
#include <cstddef>

namespace {

// The members read whole that the stream keeps: the page shown, the page ahead and the page
// before, each within the limit it was read with (a page's at most 2 MiB).
constexpr size_t kKeptMembers = 3;
// And the run of members just before the page it last started again for, which that pass went
// through anyway: a reader paging backwards then asks for each of them in turn, and they cost it
// no pass. At most 8 pages of at most 2 MiB each, 16 MiB.
constexpr ptrdiff_t kRunMembers = 8;

bool acceptEvery(const QByteArray &, qint64) {
    return true;
}

// ReadMember's answer for a member whose bytes are held.
MemberRead readKept(const QByteArray &bytes, uint64_t limit, qsizetype headBytes, HeadCheck wanted,
                    QByteArray &data) {
    if (uint64_t(bytes.size()) > limit) return MemberRead::OverLimit;
    data = bytes.first(std::min(headBytes, bytes.size()));
    if (!wanted(data, bytes.size())) return MemberRead::Refused;
    data = bytes;
    return MemberRead::Read;
}

}  // namespace

std::shared_ptr<SharedStream> SharedStream::open(const QByteArray &hostPath) {
    std::unique_ptr<StreamArchive> stream = StreamArchive::open(hostPath);
    return stream ? std::make_shared<SharedStream>(std::move(stream)) : nullptr;
}

std::vector<BookPage> SharedStream::members() {
    const std::lock_guard lock(m_mutex);
    return m_stream->members();
}

MemberOpen SharedStream::openMember(const MemberPosition &position, uint64_t &size) {
    const std::lock_guard lock(m_mutex);
    return m_stream->openMember(position, size);
}

int64_t SharedStream::readMember(char *out, int64_t count) {
    const std::lock_guard lock(m_mutex);
    return m_stream->readMember(out, count);
}

MemberRead SharedStream::read(const MemberPosition &position, uint64_t limit, qsizetype headBytes,
                              HeadCheck wanted, QByteArray &data) {
    const std::lock_guard lock(m_mutex);
    if (const QByteArray *bytes = kept(position.index)) {
        return readKept(*bytes, limit, headBytes, wanted, data);
    }
    keepMembersBefore(position.index, limit);
    const MemberRead read = ReadMember(*m_stream, position, limit, headBytes, wanted, data);
    if (read == MemberRead::Read) keep(position.index, data);
    return read;
}

int SharedStream::passes() {
    const std::lock_guard lock(m_mutex);
    return m_stream->passes();
}

const QByteArray *SharedStream::kept(uint64_t entry) const {
    const auto isEntry = [&](const auto &member) { return member.first == entry; };
    const auto found = std::find_if(m_kept.begin(), m_kept.end(), isEntry);
    if (found != m_kept.end()) return &found->second;
    const auto inRun = std::find_if(m_run.begin(), m_run.end(), isEntry);
    return inRun == m_run.end() ? nullptr : &inRun->second;
}

void SharedStream::keep(uint64_t entry, const QByteArray &bytes) {
    if (m_kept.size() == kKeptMembers) m_kept.pop_front();
    m_kept.emplace_back(entry, bytes);
}

void SharedStream::keepMembersBefore(uint64_t entry, uint64_t limit) {
    // The book lists its members before any page is read, so the listing is at hand.
    const std::vector<StreamMember> &listing = m_stream->listing();
    const auto after = std::lower_bound(
        listing.begin(), listing.end(), entry,
        [](const StreamMember &member, uint64_t at) { return uint64_t(member.entry) < at; });
    // Reading a member the stream passes on the way costs a solid stream no more than passing
    // it, and a tar the one member's bytes. A read that starts the stream again passes every
    // member before `entry`, and keeps a run of them in place of the last; any other keeps the
    // page just before, unless the stream is past it.
    const int target = int(std::min<uint64_t>(entry, INT_MAX));
    const bool restarts = !m_stream->reachesOnwards(target);
    if (restarts) m_run.clear();
    const auto first = after - std::min(restarts ? kRunMembers : 1, after - listing.begin());
    for (auto member = first; member != after; ++member) {
        const uint64_t at = uint64_t(member->entry);
        const bool onTheWay = restarts || m_stream->reachesOnwards(member->entry);
        if (kept(at) || !onTheWay || uint64_t(member->size) > limit) continue;
        QByteArray bytes;
        if (ReadMember(*m_stream, {0, at}, limit, 0, acceptEvery, bytes) != MemberRead::Read) {
            // A damaged stream that closed costs no pass more than the read of `entry` makes.
            if (!m_stream->reachesOnwards(target)) break;
            continue;
        }
        if (restarts) {
            m_run.emplace_back(at, bytes);
        } else {
            keep(at, bytes);
        }
    }
}
