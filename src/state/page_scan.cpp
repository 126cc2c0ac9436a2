// The start-up scan of the comics folder, which marks the entry of every file found on disk.
// Folder links are followed (a link to a drive of books is how people build a library), but no
// folder is walked twice in one scan and no link is followed to a folder that holds the comics
// folder itself, so the scan ends, in time linear in the folders that exist, on any tree.

#include <sys/stat.h>

#include <set>
#include <utility>

#include "file_manager.h"
#include "host_paths.h"
#include "page_data.h"
#include "path_bytes.h"
#include "termination_signals.h"

namespace {

using FolderIdentity = std::pair<dev_t, ino_t>;

bool identify(const QByteArray &hostPath, FolderIdentity *identity) {
    struct stat info;
    if (hostPath.isEmpty() || ::stat(hostPath.constData(), &info) != 0) return false;
    *identity = {info.st_dev, info.st_ino};
    return true;
}

// The folders that hold the comics folder, up to "/": those on its real path (found through
// "..") and those on the path it was given by (which may pass through links).
std::set<FolderIdentity> enclosingFolders(const QByteArray &comics) {
    std::set<FolderIdentity> folders;
    FolderIdentity identity;
    QByteArray up = comics;
    for (int depth = 0; depth < 4096 && identify(up + "/..", &identity); ++depth) {
        if (!folders.insert(identity).second) break;  // "/.." is "/"
        up += "/..";
    }
    for (QByteArray parent = comics; parent.lastIndexOf('/') > 0;) {
        parent.truncate(parent.lastIndexOf('/'));
        if (identify(parent, &identity)) folders.insert(identity);
    }
    if (identify("/", &identity)) folders.insert(identity);
    return folders;
}

void markFile(const QString &path) {
    const QByteArray bytes = PathBytes(path);
    // A path that does not fit a path buffer with its NUL could never be looked up again.
    if (bytes.size() < kBookPathSize) AddPageData(bytes.constData());
}

class Scan {
public:
    explicit Scan(const QByteArray &comicsHost) : m_skipped(enclosingFolders(comicsHost)) {
        FolderIdentity comics;
        if (identify(comicsHost, &comics)) m_skipped.erase(comics);
    }

    // Marks every file under the folder, depth first in listing order; false when the folder
    // itself could not be listed or a termination signal cut the walk short.
    bool walk(const QString &folderPath) {
        if (TerminationRequested()) return false;
        const QString folder = folderPath.endsWith(u'/') ? folderPath : folderPath + u'/';
        FolderIdentity identity;
        if (!identify(HostPathBytes(folder), &identity)) return false;
        if (m_skipped.count(identity) != 0 || !m_walked.insert(identity).second) return true;
        bool listed = false;
        const QList<DirectoryEntry> entries =
            NSFileManager::defaultManager()->directoryEntriesAtPath(folder, &listed);
        for (const DirectoryEntry &entry : entries) {
            if (TerminationRequested()) return false;
            const QString full = folder + entry.name;
            if (entry.isDirectory) {
                walk(full);
            } else {
                markFile(full);
            }
        }
        return listed;
    }

private:
    std::set<FolderIdentity> m_skipped;  // never walked: they hold the comics folder
    std::set<FolderIdentity> m_walked;   // walked once already in this scan
};

}  // namespace

bool FindFileRecursively(const QString &folder) {
    QByteArray comics = HostPathBytes(QString::fromUtf8(kComicsFolder));
    while (comics.size() > 1 && comics.endsWith('/')) comics.chop(1);
    return Scan(comics).walk(folder);
}

void InitPageData() {
    const bool listed = FindFileRecursively(QString::fromUtf8(kComicsFolder));
    // A comics folder that cannot be listed (an unmounted drive, a share that is down) tells
    // nothing of which books are gone, and neither does a scan cut short by a signal.
    if (listed && !TerminationRequested()) RefreshPageData();
}
