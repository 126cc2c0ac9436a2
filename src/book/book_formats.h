#pragma once
// The kinds of book file: zip archives read through minizip, RAR, 7z and tar archives read as a
// stream of members through libarchive, and PDF documents whose pages are drawn.

#include <QByteArray>
#include <QStringList>

enum class BookFormat { Zip, Stream, Pdf };

// The lower-case file extensions of books, as the folder list accepts them (a book's extension
// is compared lower-cased): zip and cbz, then rar and cbr, 7z and cb7, tar and cbt, and pdf.
const QStringList &BookExtensions();

// Enough of a book's first bytes to tell its format: a tar header's "ustar" magic is at 257.
inline constexpr qint64 kBookSignatureBytes = 512;

// How to read a file named `name` that begins with `head`: from its first bytes, so that a book
// named for another format still opens; a file named .zip is always read as a zip archive, and a
// file that shows no known signature too (it then opens as a book without pages, as a damaged
// zip does).
BookFormat BookFormatOf(const QByteArray &name, const QByteArray &head);
