#include "stream_archive.h"

#include <unistd.h>

#include <algorithm>
#include <climits>

#include "book_file.h"
#include "libarchive_api.h"
#include "member_name.h"
#include "utf8_names.h"

namespace {

constexpr size_t kReadBlockBytes = 64 * 1024;

// A name in its archive's own Unicode (RAR, 7z, pax tar), else the raw bytes of an old tar
// header decoded as zip member names are.
QString entryName(archive_entry *entry) {
    if (const char *utf8 = archive_entry_pathname_utf8(entry)) return QString::fromUtf8(utf8);
    const char *bytes = archive_entry_pathname(entry);
    return bytes ? DecodeMemberName(QByteArray(bytes), true) : QString();
}

// A member that may be a page: a regular file of a known size above 0.
bool isPage(archive_entry *header) {
    return archive_entry_filetype(header) == AE_IFREG && archive_entry_size_is_set(header) &&
           archive_entry_size(header) > 0;
}

// In a RAR or 7z archive, members may be compressed as one solid run, and reaching a member
// then inflates every member before it (listing a solid RAR does too). So that no member costs
// more than about a second to pass and no pass more than a few, such a listing ends before a
// member declared above kMaxSolidMemberBytes, or one that brings the bytes declared so far above
// kMaxSolidRunBytes: the members after it are not pages. A tar member is passed by a seek.
constexpr int64_t kMaxSolidMemberBytes = 64ll * 1024 * 1024;
constexpr int64_t kMaxSolidRunBytes = 2ll * 1024 * 1024 * 1024;

class SolidRunBound {
public:
    // Whether the member of `header` may still be reached.
    bool reaches(struct archive *stream, archive_entry *header) {
        const int format = archive_format(stream) & ARCHIVE_FORMAT_BASE_MASK;
        if (format != ARCHIVE_FORMAT_RAR && format != ARCHIVE_FORMAT_RAR_V5 &&
            format != ARCHIVE_FORMAT_7ZIP) {
            return true;
        }
        const int64_t size = archive_entry_size_is_set(header) ? archive_entry_size(header) : 0;
        if (size > kMaxSolidMemberBytes) return false;
        m_declared += std::max<int64_t>(size, 0);
        return m_declared <= kMaxSolidRunBytes;
    }

private:
    int64_t m_declared = 0;
};

}  // namespace

StreamArchive::StreamArchive(const QByteArray &source, bool inMemory)
    : m_source(source), m_inMemory(inMemory) {
    if (!inMemory) m_descriptor = OpenRegularFile(source);
    // An archive whose first header reads (or that ends at once) is one; its members are
    // listed only when asked for, so that a second reader of the same book costs no pass.
    m_valid = seekHeader(0) != nullptr || m_atEnd;
}

std::unique_ptr<StreamArchive> StreamArchive::validOrNull(std::unique_ptr<StreamArchive> archive) {
    return archive->m_valid ? std::move(archive) : nullptr;
}

std::unique_ptr<StreamArchive> StreamArchive::open(const QByteArray &hostPath) {
    return validOrNull(std::unique_ptr<StreamArchive>(new StreamArchive(hostPath, false)));
}

std::unique_ptr<StreamArchive> StreamArchive::inMemory(const QByteArray &bytes) {
    return validOrNull(std::unique_ptr<StreamArchive>(new StreamArchive(bytes, true)));
}

std::vector<BookPage> StreamArchive::members() {
    std::vector<BookPage> pages;
    for (const StreamMember &member : listing()) {
        pages.push_back({member.name, {0, uint64_t(member.entry)}});
    }
    return pages;
}

const std::vector<StreamMember> &StreamArchive::listing() {
    if (m_listed || !m_valid) return m_members;
    m_listed = true;
    ListingBounds bounds;
    SolidRunBound run;
    // A listing cut short by damage keeps the members before it.
    for (int index = 0; bounds.nextRecord(); ++index) {
        archive_entry *header = seekHeader(index);
        if (!header || !run.reaches(m_archive, header)) break;
        if (!isPage(header)) continue;
        QString name = entryName(header);
        if (!bounds.keepName(name.toUtf8().size())) break;
        m_members.push_back({std::move(name), archive_entry_size(header), index,
                             archive_entry_is_encrypted(header) != 0});
    }
    return m_members;
}

StreamArchive::~StreamArchive() {
    close();
    if (m_descriptor >= 0) ::close(m_descriptor);
}

bool StreamArchive::start() {
    close();
    m_archive = archive_read_new();
    archive_read_support_format_rar(m_archive);
    archive_read_support_format_rar5(m_archive);
    archive_read_support_format_7zip(m_archive);
    archive_read_support_format_tar(m_archive);
    m_next = 0;
    m_dataRead = false;
    m_atEnd = false;
    ++m_passes;
    // Every pass reads the file opened first, from its start.
    const bool rewound = m_descriptor >= 0 && ::lseek(m_descriptor, 0, SEEK_SET) == 0;
    const int opened = m_inMemory ? archive_read_open_memory(m_archive, m_source.constData(),
                                                             size_t(m_source.size()))
                       : rewound  ? archive_read_open_fd(m_archive, m_descriptor, kReadBlockBytes)
                                  : ARCHIVE_FATAL;
    if (opened != ARCHIVE_OK) {
        close();
        return false;
    }
    return true;
}

void StreamArchive::close() {
    if (m_archive) archive_read_free(m_archive);
    m_archive = nullptr;
}

archive_entry *StreamArchive::seekHeader(int entry) {
    const Utf8Names names;
    if ((!m_archive || behind(entry)) && !start()) return nullptr;
    while (m_next <= entry) {
        const int status = archive_read_next_header(m_archive, &m_header);
        if (status != ARCHIVE_OK && status != ARCHIVE_WARN) {
            m_atEnd = status == ARCHIVE_EOF;
            close();
            return nullptr;
        }
        ++m_next;
        m_dataRead = false;
    }
    return m_header;
}

MemberOpen StreamArchive::openMember(const MemberPosition &position, uint64_t &size) {
    if (position.index > uint64_t(INT_MAX)) return MemberOpen::Missing;
    archive_entry *header = seekHeader(int(position.index));
    if (!header) return m_atEnd ? MemberOpen::Missing : MemberOpen::Unreadable;
    if (!isPage(header) || archive_entry_is_encrypted(header)) return MemberOpen::Unreadable;
    size = uint64_t(archive_entry_size(header));
    m_dataRead = true;
    return MemberOpen::Opened;
}

int64_t StreamArchive::readMember(char *out, int64_t count) {
    if (!m_archive) return -1;
    int64_t done = 0;
    while (done < count) {
        const la_ssize_t read = archive_read_data(m_archive, out + done, size_t(count - done));
        if (read < 0) {
            // Nothing more can be read from this stream: the next member starts it again.
            close();
            return -1;
        }
        if (read == 0) break;
        done += read;
    }
    return done;
}
