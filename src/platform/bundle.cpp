/*
 * Finds the directory of the program's resources and builds paths into it. A directory that was
 * set explicitly wins; otherwise the first existing candidate is used, and the search is made only
 * once.
 */
#include "bundle.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace {

QString &overrideDirectory() {
    static QString directory;
    return directory;
}

QString findBundleDirectory() {
    QStringList candidates;
    // applicationDirPath needs an application object; without one, only the build directory is
    // tried.
    if (QCoreApplication::instance()) {
        const QString appDir = QCoreApplication::applicationDirPath();
        candidates << appDir + "/resources" << appDir + "/../share/zizarir";
    }
    candidates << QStringLiteral(ZZ_BUILD_BUNDLE_DIR);
    for (const QString &candidate : candidates) {
        if (QFileInfo(candidate).isDir()) return QDir(candidate).canonicalPath();
    }
    return candidates.last();
}

}  // namespace

QString BundleDirectory() {
    // Checked on each call, so an override works even after the search, and setting an empty one
    // returns to the found directory.
    if (!overrideDirectory().isEmpty()) return overrideDirectory();
    static const QString found = findBundleDirectory();
    return found;
}

void SetBundleDirectory(const QString &directory) {
    overrideDirectory() = directory;
}

QString BundlePathForResource(const QString &name, const QString &type) {
    const QString file = type.isEmpty() ? name : name + "." + type;
    const QString path = BundleDirectory() + "/" + file;
    return QFileInfo::exists(path) ? path : QString();
}
