#include "host_paths.h"

#include <QFile>

namespace {

struct Roots {
    QString comics;
    QString state;
};

Roots &roots() {
    static Roots instance;
    return instance;
}

// `rest` of a path under `logicalRoot`, with its leading "/" if any; false when outside.
bool stripRoot(const QString &path, const char *logicalRoot, QString *rest) {
    const QString root = QString::fromUtf8(logicalRoot);
    if (!path.startsWith(root)) return false;
    const QString tail = path.mid(root.size());
    if (!tail.isEmpty() && !tail.startsWith('/')) return false;
    *rest = tail;
    return true;
}

}  // namespace

void SetHostRoots(const QString &comicsDirectory, const QString &stateDirectory) {
    roots() = {comicsDirectory, stateDirectory};
}

QString HostComicsDirectory() { return roots().comics; }
QString HostStateDirectory() { return roots().state; }

QString HostPath(const QString &logicalPath) {
    if (logicalPath.split('/').contains(QStringLiteral(".."))) return {};
    QString rest;
    if (stripRoot(logicalPath, kComicsRoot, &rest) && !roots().comics.isEmpty()) {
        return roots().comics + rest;
    }
    if (stripRoot(logicalPath, kStateRoot, &rest) && !roots().state.isEmpty()) {
        return roots().state + rest;
    }
    return {};
}

QByteArray HostPathBytes(const QString &logicalPath) {
    const QString host = HostPath(logicalPath);
    return host.isNull() ? QByteArray() : QFile::encodeName(host);
}
