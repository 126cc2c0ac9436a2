#include "shared_stream.h"

#include <algorithm>
#include <climits>

namespace {

// The members read whole that the stream keeps: the page shown, the page ahead and the page
// before, each within the limit it was read with (a page's at most 2 MiB).
constexpr size_t kKeptMembers = 3;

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
    keepPageBefore(position.index, limit);
    const MemberRead read = ReadMember(*m_stream, position, limit, headBytes, wanted, data);
    if (read == MemberRead::Read) keep(position.index, data);
    return read;
}

int SharedStream::passes() {
    const std::lock_guard lock(m_mutex);
    return m_stream->passes();
}

const QByteArray *SharedStream::kept(uint64_t entry) const {
    const auto found = std::find_if(m_kept.begin(), m_kept.end(),
                                    [&](const auto &member) { return member.first == entry; });
    return found == m_kept.end() ? nullptr : &found->second;
}

void SharedStream::keep(uint64_t entry, const QByteArray &bytes) {
    if (m_kept.size() == kKeptMembers) m_kept.pop_front();
    m_kept.emplace_back(entry, bytes);
}

void SharedStream::keepPageBefore(uint64_t entry, uint64_t limit) {
    // The book lists its members before any page is read, so the listing is at hand.
    const std::vector<StreamMember> &listing = m_stream->listing();
    const auto after = std::lower_bound(
        listing.begin(), listing.end(), entry,
        [](const StreamMember &member, uint64_t at) { return uint64_t(member.entry) < at; });
    if (after == listing.begin()) return;
    const StreamMember &before = *std::prev(after);
    const uint64_t at = uint64_t(before.entry);
    // Reading it costs a solid stream no more than passing it on the way, and a tar the one
    // member's bytes: it is read unless the stream is already past it and not past `entry`.
    const bool onTheWay = m_stream->reachesOnwards(before.entry) ||
                          !m_stream->reachesOnwards(int(std::min<uint64_t>(entry, INT_MAX)));
    if (kept(at) || !onTheWay || uint64_t(before.size) > limit) return;
    QByteArray bytes;
    if (ReadMember(*m_stream, {0, at}, limit, 0, acceptEvery, bytes) == MemberRead::Read) {
        keep(at, bytes);
    }
}
