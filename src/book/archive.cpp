/*
 * Reads an archive member in two stages, so that one over the limit or refused by the caller's
 * check on its first bytes is never read whole.
 */
#include "archive.h"

#include <algorithm>

namespace {

// Reads exactly the bytes of `data` from `from` on; false when fewer come.
bool readInto(Archive &archive, QByteArray &data, qsizetype from) {
    const int64_t wanted = data.size() - from;
    // Nothing is left to read when the member is empty or its head was all of it.
    return wanted == 0 || archive.readMember(data.data() + from, wanted) == wanted;
}

}  // namespace

// `data` is the member only on Read; after Refused it holds just the head.
MemberRead ReadMember(Archive &archive, const MemberPosition &position, uint64_t limit,
                      qsizetype headBytes, HeadCheck wanted, QByteArray &data) {
    uint64_t size = 0;
    switch (archive.openMember(position, size)) {
        case MemberOpen::Missing:
            return MemberRead::Missing;
        case MemberOpen::Unreadable:
            return MemberRead::Unreadable;
        case MemberOpen::Opened:
            break;
    }
    // Checked before `data` grows to a size the archive gave.
    if (size > limit) return MemberRead::OverLimit;
    data.resize(qsizetype(std::min<uint64_t>(size, uint64_t(headBytes))));
    if (!readInto(archive, data, 0)) return MemberRead::Unreadable;
    if (!wanted(data, qint64(size))) return MemberRead::Refused;
    const qsizetype head = data.size();
    // With 5000 bytes and a 64-byte head, the second read adds 4936, going on where the first
    // stopped.
    data.resize(qsizetype(size));
    return readInto(archive, data, head) ? MemberRead::Read : MemberRead::Unreadable;
}

MemberRead Archive::readWithin(const MemberPosition &position, uint64_t limit, qsizetype headBytes,
                               HeadCheck wanted, QByteArray &data) {
    return ReadMember(*this, position, limit, headBytes, wanted, data);
}
