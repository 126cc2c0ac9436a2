#pragma once
// A book is an archive; its pages are the archive's non-empty members in name order.

#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

#include "archive.h"
#include "book_file.h"

// The orders a book's pages are read in. CodeValue sorts by QString::compare (case-sensitive
// code units, digits as characters: 10.jpg before 2.jpg); stored reading positions count pages
// in this order, whichever order they are read in. Natural is the folder list's order
// (NaturalLess): runs of digits compared by value, so 2.jpg comes before 10.jpg.
enum class PageOrder : uint8_t { CodeValue, Natural };

// The order the reader has chosen ("Natural page order").
PageOrder ChosenPageOrder();

// A book's pages in the order they are read, and where each one stands in code-value order:
// the index its reading position is stored under.
struct PageSequence {
    std::vector<BookPage> pages;
    std::vector<uint32_t> storedIndex;  // by page; empty when the pages are in code-value order
};

// The archive's members (see Archive::members) sorted ascending in `order`; members of the same
// name keep their archive order. The page list and the viewer's pages both come from here, so a
// row index is a page index.
PageSequence ReadPageSequence(Archive &archive, PageOrder order);
std::vector<BookPage> ReadPageList(Archive &archive, PageOrder order = PageOrder::CodeValue);

// Opens the book at a logical path (see host_paths.h); nullptr when the path is not reachable
// or the file is not a readable archive.
std::unique_ptr<Archive> OpenBookArchive(const QString &logicalPath);
// The file of the book at a logical path; nullptr when it is not reachable (see BookFile::open).
std::shared_ptr<const BookFile> OpenBookFile(const QString &logicalPath);

// Opens the archive at a path on this machine; nullptr when it is none (see BookFile::open).
std::unique_ptr<Archive> OpenHostArchive(const QByteArray &hostPath);
