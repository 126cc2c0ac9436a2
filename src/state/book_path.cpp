#include "book_path.h"

#include <cstring>

bool FitsBookPath(const QString &path) { return path.toUtf8().size() < kBookPathSize; }

bool CopyPathToBuffer(const QString &path, char (&buffer)[kBookPathSize]) {
    const QByteArray bytes = path.toUtf8();
    if (bytes.size() >= kBookPathSize) return false;
    std::memcpy(buffer, bytes.constData(), size_t(bytes.size()) + 1);
    return true;
}

QString PathFromBuffer(const char (&buffer)[kBookPathSize]) {
    return QString::fromUtf8(buffer, int(strnlen(buffer, kBookPathSize)));
}
