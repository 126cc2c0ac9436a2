#pragma once
// The shared file manager. Every call takes a logical path and reaches the host only through the
// host-path map, so a path outside the two fixed folders, or one with "..", is never found.

#include <QString>
#include <QStringList>

// One entry of a folder listing.
struct DirectoryEntry {
    QString name;      // the bytes the host gave, as a path string (path_bytes.h)
    bool isDirectory;  // links followed: a link to a folder is a folder, a dangling link is not
    bool isUnreachable = false;  // a link whose target cannot be reached: gone, forbidden, a loop
};

class NSFileManager {
public:
    static NSFileManager *defaultManager();

    // Names of every entry of the folder, hidden ones included, without "." and "..", in natural
    // order (see NaturalLess); empty when the folder cannot be listed.
    QStringList directoryContentsAtPath(const QString &path) const;
    // The same entries, each with what fileExistsAtPathIsDirectory would say of it, taken from
    // the listing itself where it can: a folder walk then needs no look-up per file. `listed`,
    // when given, tells whether the folder could be listed whole (an empty folder can; one
    // whose reading failed part way cannot).
    QList<DirectoryEntry> directoryEntriesAtPath(const QString &path, bool *listed = nullptr) const;
    // Whether the entry exists; links are followed, so a dangling link does not exist.
    bool fileExistsAtPath(const QString &path) const;
    // The same, and whether it is a folder (a link to a folder counts as one).
    bool fileExistsAtPathIsDirectory(const QString &path, bool *isDirectory) const;
    // Creates the last folder of the path (its parent must exist); true when it was created.
    bool createDirectoryAtPathAttributes(const QString &path) const;
};

// Makes the host folder at `hostPath` (absolute, as bytes) and every missing folder above it;
// 0, or the errno of the first one that could not be made.
int MakeHostFolders(const QByteArray &hostPath);

// The order of folder listings: letters compared without regard to case, runs of digits compared
// by their value ("Vol 2" before "vol 10"), ties broken by plain comparison so the order is total.
bool NaturalLess(const QString &a, const QString &b);
