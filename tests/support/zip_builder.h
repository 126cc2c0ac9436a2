#pragma once
// Builds zip archives for tests, tools and benchmarks: names as exact bytes, the UTF-8 name
// flag, stored or deflated members, empty members, folder entries, and sizes that lie.

#include <unzip.h>

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <functional>
#include <vector>

struct ZipMember {
    QByteArray name;  // stored exactly as these bytes (no zero byte inside)
    QByteArray data;
    bool deflated = true;
    bool utf8Name = false;  // general-purpose flag bit 11
    bool folder = false;    // a folder entry: the name should end in "/", the data be empty
    // The uncompressed size written in the headers when it is to differ from the data's (a
    // truncated member); -1 for the true size. Such a member is written stored as it is.
    qint64 declaredSize = -1;
};

class ZipBuilder {
public:
    ZipBuilder &add(ZipMember member);
    ZipBuilder &add(const QByteArray &name, const QByteArray &data);
    ZipBuilder &addFolder(const QByteArray &name);

    // The archive's bytes; empty when minizip refuses a member.
    QByteArray bytes() const;
    // Writes the archive to `path`, making its folder; false on failure.
    bool write(const QString &path) const;

private:
    std::vector<ZipMember> m_members;
};

// Opens archive bytes held in memory (`*bytes` must outlive the handle).
unzFile OpenMemoryArchive(QByteArray *bytes);

// Reads of `*bytes` at any offset, as an open archive's file gives them (see archive_file.h).
std::function<int64_t(char *out, int64_t count, uint64_t offset)> MemoryReadAt(
    const QByteArray *bytes);
