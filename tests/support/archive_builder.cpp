/*
 * Turns a list of members into archive bytes in memory and, on request, into a file. The RAR kinds
 * go to their own builders and the others through libarchive, whose output is collected block by
 * block in a byte array. A libarchive failure travels upwards as an empty array, which makes the
 * file writer return false before it touches the disk.
 */
#include "archive_builder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "libarchive_api.h"
#include "rar_builder.h"
#include "utf8_names.h"

namespace {

// libarchive's write callback: `out` is the client pointer given to archive_write_open. Returning
// the full size reports the whole block as taken.
la_ssize_t appendBytes(struct archive *, void *out, const void *bytes, size_t size) {
    static_cast<QByteArray *>(out)->append(static_cast<const char *>(bytes), qsizetype(size));
    return la_ssize_t(size);
}

QByteArray libarchiveWrite(ArchiveKind kind, const std::vector<ArchiveMember> &members) {
    const Utf8Names names;
    QByteArray bytes;
    struct archive *writer = archive_write_new();
    if (kind == ArchiveKind::SevenZip) {
        archive_write_set_format_7zip(writer);
        archive_write_set_format_option(writer, "7zip", "compression", "lzma2");
        archive_write_set_format_option(writer, "7zip", "compression-level", "1");
    } else {
        // This tar variant adds extended headers just where a plain header cannot hold a value,
        // such as a very long name.
        archive_write_set_format_pax_restricted(writer);
    }
    bool written = archive_write_open(writer, &bytes, nullptr, appendBytes, nullptr) == ARCHIVE_OK;
    for (const ArchiveMember &member : members) {
        archive_entry *entry = archive_entry_new();
        archive_entry_set_pathname_utf8(entry, member.name.constData());
        archive_entry_set_filetype(entry, member.folder ? AE_IFDIR : AE_IFREG);
        archive_entry_set_perm(entry, member.folder ? 0755 : 0644);
        archive_entry_set_size(entry, member.data.size());
        // A fixed time keeps the current clock out of the archive.
        archive_entry_set_mtime(entry, 1500000000, 0);
        // After a first failure the && chain writes no more members, but the loop still frees each
        // entry. Folders and empty files need a header and no data call.
        written = written && archive_write_header(writer, entry) == ARCHIVE_OK &&
                  (member.data.isEmpty() || archive_write_data(writer, member.data.constData(),
                                                               size_t(member.data.size())) ==
                                                la_ssize_t(member.data.size()));
        archive_entry_free(entry);
    }
    // Closing writes what is still pending, such as the 7z directory, so it must come before the
    // bytes are used. It stands left of the && so that it runs after a failure too.
    written = archive_write_close(writer) == ARCHIVE_OK && written;
    archive_write_free(writer);
    return written ? bytes : QByteArray();
}

}  // namespace

QByteArray BuildArchive(ArchiveKind kind, const std::vector<ArchiveMember> &members) {
    switch (kind) {
        case ArchiveKind::Rar4:
            return Rar4Archive(members);
        case ArchiveKind::Rar5:
            return Rar5Archive(members);
        default:
            return libarchiveWrite(kind, members);
    }
}

const char *ArchiveExtension(ArchiveKind kind) {
    switch (kind) {
        case ArchiveKind::SevenZip:
            return "cb7";
        case ArchiveKind::Tar:
            return "cbt";
        default:
            return "cbr";
    }
}

bool WriteArchive(ArchiveKind kind, const std::vector<ArchiveMember> &members,
                  const QString &path) {
    const QByteArray bytes = BuildArchive(kind, members);
    QFile file(path);
    // The folder is made before opening, since QFile creates no folders; a short write also counts
    // as failure.
    return !bytes.isEmpty() && QDir().mkpath(QFileInfo(path).absolutePath()) &&
           file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}
