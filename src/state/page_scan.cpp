// The start-up scan of the comics folder, which marks the entry of every file found on disk.
// Folder links are followed (a link to a drive of books is how people build a library), and a
// book is present under every path that reaches it: a folder linked into a second place keeps
// the positions of its books under both names. Each folder is listed once and its listing kept;
// reaching it again by another path marks its files from that listing. No path goes through one
// folder twice and no link is followed to a folder that holds the comics folder itself, so the
// listings stay linear in the folders that exist, and the marks beyond each folder's first path
// are bounded by a budget past which the scan stops adding paths and prunes nothing.

#include <sys/stat.h>

#include <map>
#include <optional>
#include <set>
#include <utility>
#include <vector>

#include "file_manager.h"
#include "host_paths.h"
#include "page_data.h"
#include "path_bytes.h"
#include "termination_signals.h"

namespace {

using FolderIdentity = std::pair<dev_t, ino_t>;

// Folders and files marked through second and later paths to a folder. Far beyond any library
// kept by hand, and small enough that meeting it costs a fraction of a second.
constexpr int kExtraPathBudget = 100000;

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

    ScanResult run(const QString &folder) {
        FolderIdentity root;
        if (!identify(HostPathBytes(folder), &root)) return ScanResult::Unlisted;
        // The paths are counted before any is marked, so a tree past the budget is marked as a
        // whole by the first path to each folder, as if no folder were linked twice.
        m_pass = Pass::Count;
        walkFolder(folder, root);
        if (m_interrupted) return ScanResult::Interrupted;
        const bool overBudget = m_extraPaths > kExtraPathBudget;
        m_pass = overBudget ? Pass::MarkFirstPaths : Pass::MarkEveryPath;
        for (auto &[identity, listed] : m_listed) listed.reaches = 0;
        walkFolder(folder, root);
        if (m_interrupted || TerminationRequested()) return ScanResult::Interrupted;
        if (m_unlisted) return ScanResult::Unlisted;
        if (overBudget) return ScanResult::OverBudget;
        return m_files == 0 ? ScanResult::NothingFound : ScanResult::Complete;
    }

private:
    enum class Pass { Count, MarkEveryPath, MarkFirstPaths };

    struct Listing {
        QList<DirectoryEntry> entries;
        std::vector<std::optional<FolderIdentity>> folders;  // each entry's, when a folder
        bool listed;
        int reaches;  // paths it was reached by in this pass
    };

    // Marks (or counts) every file under the folder, depth first in listing order, under this
    // path; false once the walk has to stop.
    bool walkFolder(const QString &folderPath, FolderIdentity identity) {
        const QString folder = folderPath.endsWith(u'/') ? folderPath : folderPath + u'/';
        Listing *listed = listing(folder, identity);
        if (!listed) return true;
        const bool reachedBefore = listed->reaches++ > 0;
        if (reachedBefore && m_pass == Pass::MarkFirstPaths) return true;
        if (reachedBefore && m_pass == Pass::Count && ++m_extraPaths > kExtraPathBudget) {
            return false;
        }
        m_onPath.push_back(identity);
        bool going = true;
        for (qsizetype i = 0; i < listed->entries.size(); ++i) {
            if (TerminationRequested()) m_interrupted = true;
            if (m_interrupted || !going) break;
            const DirectoryEntry &entry = listed->entries[i];
            const QString full = folder + entry.name;
            if (entry.isDirectory) {
                going = enter(full, listed->folders[size_t(i)]);
            } else if (m_pass == Pass::Count) {
                if (reachedBefore && ++m_extraPaths > kExtraPathBudget) going = false;
            } else if (entry.isUnreachable) {
                m_unlisted = true;  // a link to a drive that is gone: not a book, not a whole tree
            } else {
                ++m_files;
                markFile(full);
            }
        }
        m_onPath.pop_back();
        return going && !m_interrupted;
    }

    bool enter(const QString &path, const std::optional<FolderIdentity> &folder) {
        if (!folder) {
            m_unlisted = true;  // gone since it was listed
            return true;
        }
        const FolderIdentity identity = *folder;
        if (m_skipped.count(identity) != 0) return true;
        for (const FolderIdentity &above : m_onPath) {
            if (above == identity) return true;  // a link back up: no path passes a folder twice
        }
        return walkFolder(path, identity);
    }

    // The folder's listing, made on the first path that reaches it; null when it cannot be.
    Listing *listing(const QString &folder, FolderIdentity identity) {
        auto known = m_listed.find(identity);
        if (known == m_listed.end()) {
            bool listed = false;
            Listing fresh{NSFileManager::defaultManager()->directoryEntriesAtPath(folder, &listed),
                          {},
                          listed,
                          0};
            // Each subfolder is identified once, here: later paths to it cost no look-up.
            for (const DirectoryEntry &entry : fresh.entries) {
                FolderIdentity child;
                const bool found =
                    entry.isDirectory && identify(HostPathBytes(folder + entry.name), &child);
                fresh.folders.push_back(found ? std::optional(child) : std::nullopt);
            }
            known = m_listed.emplace(identity, std::move(fresh)).first;
        }
        if (known->second.listed) return &known->second;
        m_unlisted = true;
        return nullptr;
    }

    std::set<FolderIdentity> m_skipped;  // never walked: they hold the comics folder
    std::map<FolderIdentity, Listing> m_listed;
    std::vector<FolderIdentity> m_onPath;  // the folders of the path being walked
    Pass m_pass = Pass::Count;
    int m_files = 0;
    int m_extraPaths = 0;  // folders and files reached again by another path, while counting
    bool m_unlisted = false;
    bool m_interrupted = false;
};

}  // namespace

ScanResult FindFileRecursively(const QString &folder) {
    QByteArray comics = HostPathBytes(QString::fromUtf8(kComicsFolder));
    while (comics.size() > 1 && comics.endsWith('/')) comics.chop(1);
    return Scan(comics).run(folder);
}

void InitPageData() {
    // Only a whole scan of a readable tree that found books tells which books are gone: an
    // unmounted drive, a link to one, a folder that cannot be read or a signal leave every
    // position as it was.
    if (FindFileRecursively(QString::fromUtf8(kComicsFolder)) == ScanResult::Complete) {
        RefreshPageData();
    }
}
