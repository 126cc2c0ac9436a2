#include "stream_archive.h"

#include <algorithm>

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

}  // namespace

StreamArchive::StreamArchive(const QByteArray &hostPath) : StreamArchive(hostPath, false) {}

StreamArchive::StreamArchive(const QByteArray &source, bool inMemory)
    : m_source(source), m_inMemory(inMemory) {
    list();
}

std::unique_ptr<StreamArchive> StreamArchive::inMemory(const QByteArray &bytes) {
    return std::unique_ptr<StreamArchive>(new StreamArchive(bytes, true));
}

void StreamArchive::list() {
    const Utf8Names names;
    if (!start()) return;
    archive_entry *entry = nullptr;
    int status;
    for (int index = 0; (status = archive_read_next_header(m_archive, &entry)) == ARCHIVE_OK ||
                        status == ARCHIVE_WARN;
         ++index) {
        m_next = index + 1;
        if (archive_entry_filetype(entry) != AE_IFREG || !archive_entry_size_is_set(entry) ||
            archive_entry_size(entry) <= 0) {
            continue;
        }
        m_members.push_back({entryName(entry), archive_entry_size(entry), index,
                             archive_entry_is_encrypted(entry) != 0});
    }
    // A listing cut short by damage keeps the members before it; an archive that yields no
    // header at all is no archive.
    m_valid = status == ARCHIVE_EOF || m_next > 0;
    m_dataRead = true;
}

StreamArchive::~StreamArchive() {
    close();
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
    ++m_passes;
    const int opened =
        m_inMemory
            ? archive_read_open_memory(m_archive, m_source.constData(), size_t(m_source.size()))
            : archive_read_open_filename(m_archive, m_source.constData(), kReadBlockBytes);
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

bool StreamArchive::seekHeader(int entry) {
    const Utf8Names names;
    const bool behind = entry < m_next - 1 || (entry == m_next - 1 && m_dataRead);
    if ((!m_archive || behind) && !start()) return false;
    archive_entry *header = nullptr;
    while (m_next <= entry) {
        const int status = archive_read_next_header(m_archive, &header);
        if (status != ARCHIVE_OK && status != ARCHIVE_WARN) {
            close();
            return false;
        }
        ++m_next;
        m_dataRead = false;
    }
    return true;
}

bool StreamArchive::openMember(int entry, int64_t &size) {
    const auto member = std::find_if(m_members.begin(), m_members.end(),
                                     [entry](const StreamMember &m) { return m.entry == entry; });
    if (member == m_members.end() || member->encrypted || !seekHeader(entry)) return false;
    size = member->size;
    m_dataRead = true;
    return true;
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
