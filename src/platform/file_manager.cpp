/*
 * Lists, tests and creates folders. The NSFileManager methods take logical paths, which
 * HostPathBytes turns into host bytes; an empty result counts as failure and no system call is
 * made. Both listing methods go through listFolder, which reads the directory, settles entry types
 * if asked and sorts by NaturalLess, so they agree on the order. MakeHostFolders takes host bytes
 * directly.
 */
#include "file_manager.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>

#include "host_paths.h"
#include "path_bytes.h"

namespace {

// ASCII digits only; those of other scripts are compared as ordinary characters.
bool isDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}

// Most names are ASCII, whose folding needs no table.
char16_t foldCase(QChar c) {
    const char16_t code = c.unicode();
    if (code < 0x80) return code >= u'A' && code <= u'Z' ? code + (u'a' - u'A') : code;
    return c.toCaseFolded().unicode();
}

// Compares the digit runs starting at a[*i] and b[*j] by value, moving both past their run;
// 0 when equal ("007" equals "7").
int compareDigitRuns(const QString &a, qsizetype *i, const QString &b, qsizetype *j) {
    auto skipZeros = [](const QString &s, qsizetype *k) {
        while (*k < s.size() && s[*k] == u'0') ++*k;
    };
    auto runEnd = [](const QString &s, qsizetype k) {
        while (k < s.size() && isDigit(s[k])) ++k;
        return k;
    };
    skipZeros(a, i);
    skipZeros(b, j);
    const qsizetype endA = runEnd(a, *i);
    const qsizetype endB = runEnd(b, *j);
    int result = 0;
    // No number is built, so a run of any length compares without overflow: with zeros skipped,
    // the longer run is the larger. "010" against "9" leaves two digits against one and gives 1.
    if (endA - *i != endB - *j) {
        result = endA - *i < endB - *j ? -1 : 1;
    } else {
        const QStringView digitsA = QStringView(a).sliced(*i, endA - *i);
        const QStringView digitsB = QStringView(b).sliced(*j, endB - *j);
        result = digitsA.compare(digitsB);
    }
    *i = endA;
    *j = endB;
    return result;
}

// Natural comparison without the final tie-break: <0, 0 or >0.
int naturalCompare(const QString &a, const QString &b) {
    qsizetype i = 0;
    qsizetype j = 0;
    while (i < a.size() && j < b.size()) {
        if (isDigit(a[i]) && isDigit(b[j])) {
            const int runs = compareDigitRuns(a, &i, b, &j);
            if (runs != 0) return runs;
            // Both indices already stand past their runs; stepping again would skip a character.
            continue;
        }
        const char16_t x = foldCase(a[i]);
        const char16_t y = foldCase(b[j]);
        if (x != y) return x < y ? -1 : 1;
        ++i;
        ++j;
    }
    // The name with characters left sorts later: "vol" against "vol1" gives 0 - 1 = -1. Both used
    // up gives 0, as for "a01" and "a1".
    return (i < a.size()) - (j < b.size());
}

bool isDotOrDotDot(const char *name) {
    return name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
}

// What the entry is, links followed; the listing's own type answers for all but links and file
// systems that give none.
DirectoryEntry typedEntry(DIR *dir, const dirent *entry) {
    DirectoryEntry typed{PathFromBytes(entry->d_name), entry->d_type == DT_DIR};
    if (entry->d_type != DT_LNK && entry->d_type != DT_UNKNOWN) return typed;
    struct stat info;
    // Resolved against the open folder, not the working directory. Flags of 0 follow links, so a
    // link to a folder counts as a folder and one with a missing target fails here.
    if (::fstatat(::dirfd(dir), entry->d_name, &info, 0) == 0) {
        typed.isDirectory = S_ISDIR(info.st_mode);
    } else {
        typed.isUnreachable = true;
    }
    return typed;
}

// The folder's entries in natural order; `withTypes` fills isDirectory and isUnreachable, else
// they are false; `listed` tells whether the folder could be read to its end.
QList<DirectoryEntry> listFolder(const QString &path, bool withTypes, bool *listed = nullptr) {
    QList<DirectoryEntry> entries;
    const QByteArray host = HostPathBytes(path);
    DIR *dir = host.isEmpty() ? nullptr : ::opendir(host.constData());
    if (listed) *listed = dir != nullptr;
    if (!dir) return entries;
    // readdir returns null both at the end and on an error; only errno tells them apart, so it
    // must be 0 before each call.
    errno = 0;
    while (const dirent *entry = ::readdir(dir)) {
        if (!isDotOrDotDot(entry->d_name)) {
            entries.append(withTypes ? typedEntry(dir, entry)
                                     : DirectoryEntry{PathFromBytes(entry->d_name), false});
        }
        // typedEntry may have left errno set, for instance by a dead link, which would make a
        // complete listing look broken off.
        errno = 0;
    }
    // Checked before closedir can change errno. The entries read up to the error are still
    // returned.
    if (listed && errno != 0) *listed = false;
    ::closedir(dir);
    std::sort(entries.begin(), entries.end(), [](const DirectoryEntry &a, const DirectoryEntry &b) {
        return NaturalLess(a.name, b.name);
    });
    return entries;
}

bool hostStat(const QString &path, struct stat *info) {
    const QByteArray host = HostPathBytes(path);
    return !host.isEmpty() && ::stat(host.constData(), info) == 0;
}

}  // namespace

bool NaturalLess(const QString &a, const QString &b) {
    const int natural = naturalCompare(a, b);
    // Names that tie, such as "a01" and "a1", fall back to code order, so different names never
    // compare equal and the result does not depend on the order readdir gives.
    return natural != 0 ? natural < 0 : a < b;
}

NSFileManager *NSFileManager::defaultManager() {
    static NSFileManager manager;
    return &manager;
}

QStringList NSFileManager::directoryContentsAtPath(const QString &path) const {
    QStringList names;
    // Without types no entry costs a stat call. A folder that cannot be opened gives an empty
    // list, just as an empty one does.
    for (const DirectoryEntry &entry : listFolder(path, false)) names.append(entry.name);
    return names;
}

QList<DirectoryEntry> NSFileManager::directoryEntriesAtPath(const QString &path,
                                                            bool *listed) const {
    return listFolder(path, true, listed);
}

bool NSFileManager::fileExistsAtPath(const QString &path) const {
    struct stat info;
    return hostStat(path, &info);
}

bool NSFileManager::fileExistsAtPathIsDirectory(const QString &path, bool *isDirectory) const {
    struct stat info;
    const bool exists = hostStat(path, &info);
    // info is filled only when stat succeeded, so `exists` has to be tested first.
    if (isDirectory) *isDirectory = exists && S_ISDIR(info.st_mode);
    return exists;
}

// Makes one level only: false when the parent is missing or the name is already taken.
bool NSFileManager::createDirectoryAtPathAttributes(const QString &path) const {
    const QByteArray host = HostPathBytes(path);
    return !host.isEmpty() && ::mkdir(host.constData(), 0755) == 0;
}

// Makes each level in turn from the root, "/a" and then "/a/b" for "/a/b". Returns 0, or the errno
// of the first level that failed; the levels made before it stay.
int MakeHostFolders(const QByteArray &hostPath) {
    QByteArray made;
    for (const QByteArray &part : hostPath.split('/')) {
        if (part.isEmpty()) continue;
        made += '/' + part;
        if (::mkdir(made.constData(), 0755) != 0 && errno != EEXIST) return errno;
    }
    return 0;
}
