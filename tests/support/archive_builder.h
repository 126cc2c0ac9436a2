#pragma once
// Builds books in the archive formats other than zip: RAR4 and RAR5 (stored members, written
// here), 7z (one solid run) and tar (written by libarchive).

#include <QByteArray>
#include <QString>
#include <vector>

struct ArchiveMember {
    QByteArray name;  // UTF-8, "/" between folders
    QByteArray data;
    bool folder = false;
    bool encrypted = false;  // RAR only: flagged as encrypted, its data left as given
};

enum class ArchiveKind { Rar4, Rar5, SevenZip, Tar };

// The archive's bytes; empty when the writer refuses.
QByteArray BuildArchive(ArchiveKind kind, const std::vector<ArchiveMember> &members);
// The file extension books of `kind` carry: "cbr", "cb7", "cbt".
const char *ArchiveExtension(ArchiveKind kind);
// Writes the archive to `path`, making its folder; false on failure.
bool WriteArchive(ArchiveKind kind, const std::vector<ArchiveMember> &members, const QString &path);
