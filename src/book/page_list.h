#pragma once
// A book is an archive; its pages are the archive's non-empty members in name order.

#include <QString>
#include <memory>
#include <vector>

#include "archive.h"

// The archive's members (see Archive::members) sorted ascending by QString::compare
// (case-sensitive code units, digits as characters). The folder list's page list and the
// viewer's both come from here, so a row index is a page index.
std::vector<BookPage> ReadPageList(Archive &archive);

// Opens the book at a logical path (see host_paths.h); nullptr when the path is not reachable
// or the file is not a readable archive.
std::unique_ptr<Archive> OpenBookArchive(const QString &logicalPath);

// Opens the archive at a path on this machine; nullptr when it is none.
std::unique_ptr<Archive> OpenHostArchive(const QByteArray &hostPath);
