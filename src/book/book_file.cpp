/*
 * Opens a book's file once and lets each reader open that same file again through the held
 * descriptor. BookFile::open settles the format from the first bytes, and that format picks the
 * archive class in OpenArchive. OpenSharedArchive differs only for stream books, whose readers go
 * through one SharedStream, made under a mutex at the first request.
 */
#include "book_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>

#include "pdf_book.h"
#include "shared_stream.h"
#include "stream_archive.h"
#include "zip_archive.h"

int OpenRegularFile(const QByteArray &hostPath) {
    // Without O_NONBLOCK, opening a FIFO waits for a writer; a regular file ignores the flag.
    const int descriptor = ::open(hostPath.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (descriptor < 0) return -1;
    struct stat info;
    // Checks the opened descriptor, not the name, so the answer holds for the very file that is
    // read.
    if (::fstat(descriptor, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(descriptor);
        return -1;
    }
    return descriptor;
}

std::shared_ptr<const BookFile> BookFile::open(const QByteArray &hostPath) {
    const int descriptor = OpenRegularFile(hostPath);
    if (descriptor < 0) return nullptr;
    QByteArray head(kBookSignatureBytes, '\0');
    const ssize_t count = ::pread(descriptor, head.data(), size_t(head.size()), 0);
    if (count < 0) {
        ::close(descriptor);
        return nullptr;
    }
    // A file shorter than the buffer fills only part of it; the zero padding left over must not
    // reach the format check.
    head.truncate(count);
    return std::shared_ptr<const BookFile>(new BookFile(descriptor, BookFormatOf(hostPath, head)));
}

BookFile::~BookFile() {
    ::close(m_descriptor);
}

QByteArray BookFile::reopenPath() const {
    return "/proc/self/fd/" + QByteArray::number(m_descriptor);
}

std::shared_ptr<SharedStream> BookFile::sharedStream() const {
    if (m_format != BookFormat::Stream) return nullptr;
    const std::lock_guard lock(m_sharedMutex);
    // The optional is filled even when open returns nullptr, so a failed open is remembered and
    // not repeated.
    if (!m_shared) m_shared = SharedStream::open(reopenPath());
    return *m_shared;
}

std::unique_ptr<Archive> OpenArchive(const BookFile &file) {
    const QByteArray path = file.reopenPath();
    switch (file.format()) {
        case BookFormat::Stream:
            return StreamArchive::open(path);
        case BookFormat::Pdf:
            return PdfBook::open(QFile::decodeName(path));
        case BookFormat::Zip:
            break;
    }
    return ZipArchive::open(path);
}

std::unique_ptr<Archive> OpenSharedArchive(const BookFile &file) {
    if (file.format() != BookFormat::Stream) return OpenArchive(file);
    std::shared_ptr<SharedStream> stream = file.sharedStream();
    return stream ? std::make_unique<SharedStreamArchive>(std::move(stream)) : nullptr;
}
