#pragma once
// A book's container, whatever its format: it lists its members and reads one member's bytes,
// each member known by the position the listing recorded. Everything above this interface
// (page order, bounds on what is read, decoding) is the same for every format.

#include <QByteArray>
#include <QImage>
#include <QSizeF>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

// Where a member is in its archive, as the listing recorded it: `index` counts the members in
// archive order; `offset` is a format's own shortcut to the member (a zip's directory record),
// 0 where a format has none.
struct MemberPosition {
    uint64_t offset = 0;
    uint64_t index = 0;

    bool operator==(const MemberPosition &) const = default;
};

struct BookPage {
    QString name;             // the member's full name inside the archive, decoded
    MemberPosition position;  // where the member is, as listed
};

enum class MemberOpen {
    Opened,
    Missing,     // no member at that position: the book ends there
    Unreadable,  // a member is there, but its record or its start cannot be read
};

// A book's members are listed from its first kMaxBookMembers members, and end before the first
// member whose name would bring the bytes of the names kept above kMaxPageNameBytes: a directory
// of millions of records or of names of 64 KiB each costs the listing no more than this. The
// members past either bound are not pages, as an empty member is not.
inline constexpr int kMaxBookMembers = 100000;
inline constexpr qsizetype kMaxPageNameBytes = 4 * 1024 * 1024;

// Keeps one listing within those bounds, told of each member record in archive order.
class ListingBounds {
public:
    // Whether the listing may read one more member record; each call counts one.
    bool nextRecord() { return m_records++ < kMaxBookMembers; }
    // Whether a page whose name has `nameBytes` bytes is still kept; false ends the listing.
    bool keepName(qsizetype nameBytes) {
        if (m_nameBytes + nameBytes > kMaxPageNameBytes) return false;
        m_nameBytes += nameBytes;
        return true;
    }

private:
    int m_records = 0;
    qsizetype m_nameBytes = 0;
};

// A page that a format draws rather than stores (a PDF page): its size in points, and its
// drawing into a bitmap of a size in pixels (null when it fails).
struct DrawnPage {
    QSizeF points;
    std::function<QImage(QSize size)> draw;
};

enum class MemberRead {
    Read,
    Missing,     // as MemberOpen::Missing
    Unreadable,  // cannot be opened, or its bytes cannot be read in full
    OverLimit,   // larger than the limit: not read
    Refused,     // its first bytes were refused
};

// Whether a member of `size` bytes that begins with `head` is worth reading whole.
using HeadCheck = bool (*)(const QByteArray &head, qint64 size);

// One open book file. A handle serves one thread at a time.
class Archive {
public:
    virtual ~Archive() = default;

    // The members with a non-zero size, in archive order, their names decoded, within the
    // bounds above. A name of any length is read whole.
    virtual std::vector<BookPage> members() = 0;
    // Opens the member at `position` for reading from its first byte, and gives its size.
    virtual MemberOpen openMember(const MemberPosition &position, uint64_t &size) = 0;
    // Reads up to `count` next bytes of the member opened last: how many were read, short only
    // at its end; -1 when its bytes cannot be read (damaged, cut short).
    virtual int64_t readMember(char *out, int64_t count) = 0;
    // The page at `position` when the format draws its pages; nothing for stored bytes.
    virtual std::optional<DrawnPage> drawnPage(const MemberPosition &) { return std::nullopt; }
    // ReadMember (below) on this archive. A format whose readers share one stream holds it for
    // the whole read, and may serve the member from bytes it kept.
    virtual MemberRead readWithin(const MemberPosition &position, uint64_t limit,
                                  qsizetype headBytes, HeadCheck wanted, QByteArray &data);
};

// Reads the member at `position` whole into `data`, within bounds: nothing when it is larger
// than `limit` bytes, and only its first `headBytes` (left in `data`) when `wanted` refuses them.
MemberRead ReadMember(Archive &archive, const MemberPosition &position, uint64_t limit,
                      qsizetype headBytes, HeadCheck wanted, QByteArray &data);
