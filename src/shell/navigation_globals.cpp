#include "navigation_globals.h"

#include <cstring>

char NowFilePath[kPathBufferSize];
int tmpAlertDispId;
int tmpAlertSheetId;

bool CopyPathToBuffer(const QString &path, char (&buffer)[kPathBufferSize]) {
    const QByteArray bytes = path.toUtf8();
    if (bytes.size() >= kPathBufferSize) return false;
    std::memcpy(buffer, bytes.constData(), size_t(bytes.size()) + 1);
    return true;
}

QString PathFromBuffer(const char (&buffer)[kPathBufferSize]) {
    return QString::fromUtf8(buffer, int(strnlen(buffer, kPathBufferSize)));
}
