/*
 * Converts book paths between strings and fixed buffers, counting bytes, not characters.
 */
#include "book_path.h"

#include <cstring>

#include "path_bytes.h"

bool FitsBookPath(const QString &path) {
    return PathBytes(path).size() < kBookPathSize;
}

bool CopyPathToBuffer(const QString &path, char (&buffer)[kBookPathSize]) {
    const QByteArray bytes = PathBytes(path);
    if (bytes.size() >= kBookPathSize) return false;
    // The extra byte copies QByteArray's closing NUL, so 511 path bytes fit at most.
    std::memcpy(buffer, bytes.constData(), size_t(bytes.size()) + 1);
    return true;
}

QString PathFromBuffer(const char (&buffer)[kBookPathSize]) {
    return PathFromBytes(QByteArrayView(buffer, qsizetype(strnlen(buffer, kBookPathSize))));
}
