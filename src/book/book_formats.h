#pragma once
// The kinds of book file: zip archives read through minizip, RAR, 7z and tar archives read as a
// stream of members through libarchive, and PDF documents whose pages are drawn.

#include <QByteArray>
#include <QStringList>

enum class BookFormat { Zip, Stream, Pdf };

// The lower-case file extensions of books, as the folder list accepts them (a book's extension
// is compared lower-cased): zip and cbz, then rar and cbr, 7z and cb7, tar and cbt, and pdf.
const QStringList &BookExtensions();

// How to read the file at `hostPath`: from its first bytes, so that a book named for another
// format still opens; a file named .zip is always read as a zip archive, and a file that
// shows no known signature too (it then opens as a book without pages, as a damaged zip does).
BookFormat BookFormatOf(const QByteArray &hostPath);
