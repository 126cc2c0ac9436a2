/*
 * Controls process-wide state that the tests share: the host roots and the reading-position table.
 * The constructor makes both directories before pointing the roots at them, and the destructor
 * clears roots and table again, so two of these objects must not be alive together. Tests write
 * through real paths here, while ComicPath gives the name the program itself uses.
 */
#include "comics_folder.h"

#include <QDir>
#include <QFile>
#include <algorithm>

#include "host_paths.h"
#include "page_data.h"

namespace {

void clearReadingPositions() {
    std::fill(std::begin(pageData), std::end(pageData), PageEntry{0, 0});
    PagesCnt = 0;
}

}  // namespace

ComicsFolder::ComicsFolder() {
    QDir(m_dir.path()).mkpath("Comic");
    QDir(m_dir.path()).mkpath("state");
    SetHostRoots(m_dir.path() + "/Comic", m_dir.path() + "/state");
    clearReadingPositions();
}

ComicsFolder::~ComicsFolder() {
    SetHostRoots(QString(), QString());
    clearReadingPositions();
}

QString ComicsFolder::hostPath(const QString &entry) const {
    return m_dir.path() + "/Comic/" + entry;
}

void ComicsFolder::add(const QString &entry, const QByteArray &contents) {
    const QString path = hostPath(entry);
    if (entry.endsWith('/')) {
        QDir().mkpath(path);
        return;
    }
    // Parents are made on the way, so "Sub/B.zip" needs no earlier "Sub/".
    QDir().mkpath(path.left(path.lastIndexOf('/')));
    QFile file(path);
    // Opening for writing empties an existing file, so a second add replaces it.
    if (file.open(QIODevice::WriteOnly)) file.write(contents);
}

void ComicsFolder::remove(const QString &entry) {
    const QString path = hostPath(entry);
    if (entry.endsWith('/')) {
        QDir(path).removeRecursively();
    } else {
        QFile::remove(path);
    }
}

QString ComicPath(const QString &entry) {
    return QStringLiteral("/var/mobile/Media/Comic/") + entry;
}
