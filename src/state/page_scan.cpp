// The start-up scan of the comics folder, which marks the entry of every file found on disk.

#include <sys/stat.h>

#include <algorithm>
#include <vector>

#include "file_manager.h"
#include "host_paths.h"
#include "page_data.h"
#include "path_bytes.h"

namespace {

struct FolderIdentity {
    dev_t device;
    ino_t inode;
    bool operator==(const FolderIdentity &) const = default;
};

bool identify(const QString &folder, FolderIdentity *identity) {
    const QByteArray host = HostPathBytes(folder);
    struct stat info;
    if (host.isEmpty() || ::stat(host.constData(), &info) != 0) return false;
    *identity = {info.st_dev, info.st_ino};
    return true;
}

void markFile(const QString &path) {
    const QByteArray bytes = PathBytes(path);
    // A path that does not fit a path buffer with its NUL could never be looked up again.
    if (bytes.size() < kBookPathSize) AddPageData(bytes.constData());
}

// `ancestors` are the folders on the way down to this one: a link leading back to one of them
// is not walked again, so the scan always ends.
void walk(const QString &folderPath, std::vector<FolderIdentity> &ancestors) {
    const QString folder = folderPath.endsWith(u'/') ? folderPath : folderPath + u'/';
    FolderIdentity identity;
    if (!identify(folder, &identity)) return;
    if (std::find(ancestors.begin(), ancestors.end(), identity) != ancestors.end()) return;
    const QList<DirectoryEntry> entries =
        NSFileManager::defaultManager()->directoryEntriesAtPath(folder);
    ancestors.push_back(identity);
    for (const DirectoryEntry &entry : entries) {
        const QString full = folder + entry.name;
        if (entry.isDirectory) {
            walk(full, ancestors);
        } else {
            markFile(full);
        }
    }
    ancestors.pop_back();
}

}  // namespace

void FindFileRecursively(const QString &folder) {
    std::vector<FolderIdentity> ancestors;
    walk(folder, ancestors);
}

void InitPageData() {
    FindFileRecursively(QString::fromUtf8(kComicsFolder));
    RefreshPageData();
}
