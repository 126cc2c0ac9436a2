#pragma once
// A book's file, held open while the book is read. Every reader of the book (the one on the
// main thread and each worker's) opens this very file again through it, with a position of its
// own: a book whose name is given to another file while it is open is read on as it was, and no
// reader waits on a name that has become a pipe or a device.

#include <QByteArray>
#include <memory>
#include <mutex>
#include <optional>

#include "archive.h"
#include "book_formats.h"

class SharedStream;

// A descriptor of the regular file at `hostPath`, opened for reading without waiting whatever
// the name leads to; -1 when it is no regular file or cannot be opened.
int OpenRegularFile(const QByteArray &hostPath);

class BookFile {
public:
    // The regular file at `hostPath`; nothing when there is none or it cannot be read. Opening
    // never waits, whatever the name leads to.
    static std::shared_ptr<const BookFile> open(const QByteArray &hostPath);
    ~BookFile();
    BookFile(const BookFile &) = delete;
    BookFile &operator=(const BookFile &) = delete;

    BookFormat format() const { return m_format; }
    // A name on this machine that opens this file again, for as long as it is held.
    QByteArray reopenPath() const;
    // The one stream through a RAR, 7z or tar book that the readers of its pages share (see
    // shared_stream.h), opened when first asked for; nullptr for other formats, or when the
    // file is no such archive.
    std::shared_ptr<SharedStream> sharedStream() const;

private:
    BookFile(int descriptor, BookFormat format) : m_descriptor(descriptor), m_format(format) {}

    int m_descriptor;
    BookFormat m_format;
    mutable std::mutex m_sharedMutex;
    mutable std::optional<std::shared_ptr<SharedStream>> m_shared;  // none until asked for
};

// The book in `file` as an archive of its own (one serves one thread at a time), or nullptr
// when it is none.
std::unique_ptr<Archive> OpenArchive(const BookFile &file);
// The same, but a RAR, 7z or tar book is read through its shared stream: for the book's own
// reader and the workers that prepare its pages.
std::unique_ptr<Archive> OpenSharedArchive(const BookFile &file);
