#include "host_paths.h"

#include <QDir>

#include "path_bytes.h"

namespace {

struct Roots {
    QString comics;
    QString state;
    QString opened;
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
    roots().comics = comicsDirectory;
    roots().state = stateDirectory;
}

QString HostComicsDirectory() {
    return roots().comics;
}

void SetHostComicsDirectory(const QString &comicsDirectory) {
    roots().comics = comicsDirectory;
}

void SetOpenedFolder(const QString &folder) {
    roots().opened = folder;
}

namespace {

// The host root a logical path lies under and the rest of the path after it; a null root for
// any other path and for one with a ".." part.
QString hostRootAndRest(const QString &logicalPath, QString *rest) {
    if (logicalPath.split('/').contains(QStringLiteral(".."))) return {};
    if (stripRoot(logicalPath, kComicsRoot, rest) && !roots().comics.isEmpty()) {
        return roots().comics;
    }
    if (stripRoot(logicalPath, kStateRoot, rest) && !roots().state.isEmpty()) {
        return roots().state;
    }
    if (stripRoot(logicalPath, kOpenedRoot, rest) && !roots().opened.isEmpty()) {
        return roots().opened;
    }
    return {};
}

}  // namespace

QString HostPath(const QString &logicalPath) {
    QString rest;
    const QString root = hostRootAndRest(logicalPath, &rest);
    return root.isNull() ? QString() : root + rest;
}

// The roots and the rest are path strings: each keeps the bytes it was made from.
QByteArray HostPathBytes(const QString &logicalPath) {
    QString rest;
    const QString root = hostRootAndRest(logicalPath, &rest);
    return root.isNull() ? QByteArray() : PathBytes(root) + PathBytes(rest);
}

QString HostPathForDisplay(const QString &logicalPath) {
    const QString host = HostPath(logicalPath);
    if (host.isNull()) return DisplayablePath(logicalPath);
    const QString home = QDir::homePath();
    const bool underHome = home != u"/" && host.startsWith(home) &&
                           (host.size() == home.size() || host[home.size()] == u'/');
    return DisplayablePath(underHome ? u'~' + host.mid(home.size()) : host);
}

QByteArray LogicalComicsPath(const QByteArray &hostPath) {
    const QByteArray comics = PathBytes(roots().comics);
    if (comics.isEmpty() || !hostPath.startsWith(comics)) return {};
    const QByteArray rest = hostPath.mid(comics.size());
    if (!rest.isEmpty() && !rest.startsWith('/')) return {};
    return kComicsRoot + rest;
}
