#include "next_book.h"

#include "file_manager.h"
#include "ns_path.h"

bool FolderListShows(const DirectoryEntry &entry, const QStringList &extensions) {
    // Every folder is a way to books, whatever its name ("Vol.1", "Mr. X"); a link to a drive
    // that is gone is neither.
    if (entry.isUnreachable) return false;
    return entry.isDirectory || extensions.isEmpty() ||
           extensions.contains(pathExtension(entry.name).toLower());
}

QString NextBookInFolder(const QString &bookPath, const QStringList &extensions) {
    const QString folder = stringByDeletingLastPathComponent(bookPath);
    const QString name = lastPathComponent(bookPath);
    bool passedBook = false;
    for (const DirectoryEntry &entry :
         NSFileManager::defaultManager()->directoryEntriesAtPath(folder)) {
        if (!FolderListShows(entry, extensions)) continue;
        if (passedBook && !entry.isDirectory) {
            return stringByAppendingPathComponent(folder, entry.name);
        }
        if (entry.name == name) passedBook = true;
    }
    return QString();
}
