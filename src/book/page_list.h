#pragma once
// A book is a zip archive; its pages are the archive's non-empty members in name order.

#include <unzip.h>

#include <QString>
#include <vector>

struct BookPage {
    QString name;           // the member's full name inside the archive, decoded
    unz64_file_pos position;  // where the member is, for unzGoToFilePos64
};

// Walks the open archive from its first member: members with a non-zero uncompressed size,
// names decoded by DecodeMemberName, sorted ascending by QString::compare (case-sensitive code
// units, digits as characters). A name of any length is read whole. The folder list's page list
// and the viewer's both come from here, so a row index is a page index.
std::vector<BookPage> ReadPageList(unzFile zipfile);

// Opens the archive at a logical path (see host_paths.h); nullptr when the path is not reachable
// or the file is not a readable zip archive.
unzFile OpenBookArchive(const QString &logicalPath);
