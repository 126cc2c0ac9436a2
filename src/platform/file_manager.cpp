#include "file_manager.h"

#include <dirent.h>
#include <sys/stat.h>

#include <QFile>
#include <algorithm>

#include "host_paths.h"

namespace {

bool isDigit(QChar c) {
    return c >= u'0' && c <= u'9';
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
            continue;
        }
        const char16_t x = a[i].toCaseFolded().unicode();
        const char16_t y = b[j].toCaseFolded().unicode();
        if (x != y) return x < y ? -1 : 1;
        ++i;
        ++j;
    }
    return (i < a.size()) - (j < b.size());
}

bool hostStat(const QString &path, struct stat *info) {
    const QByteArray host = HostPathBytes(path);
    return !host.isEmpty() && ::stat(host.constData(), info) == 0;
}

}  // namespace

bool NaturalLess(const QString &a, const QString &b) {
    const int natural = naturalCompare(a, b);
    return natural != 0 ? natural < 0 : a < b;
}

NSFileManager *NSFileManager::defaultManager() {
    static NSFileManager manager;
    return &manager;
}

QStringList NSFileManager::directoryContentsAtPath(const QString &path) const {
    QStringList names;
    const QByteArray host = HostPathBytes(path);
    DIR *dir = host.isEmpty() ? nullptr : ::opendir(host.constData());
    if (!dir) return names;
    while (const dirent *entry = ::readdir(dir)) {
        const char *name = entry->d_name;
        if (name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'))) continue;
        names.append(QFile::decodeName(name));
    }
    ::closedir(dir);
    std::sort(names.begin(), names.end(), NaturalLess);
    return names;
}

bool NSFileManager::fileExistsAtPath(const QString &path) const {
    struct stat info;
    return hostStat(path, &info);
}

bool NSFileManager::fileExistsAtPathIsDirectory(const QString &path, bool *isDirectory) const {
    struct stat info;
    const bool exists = hostStat(path, &info);
    if (isDirectory) *isDirectory = exists && S_ISDIR(info.st_mode);
    return exists;
}

bool NSFileManager::createDirectoryAtPathAttributes(const QString &path) const {
    const QByteArray host = HostPathBytes(path);
    return !host.isEmpty() && ::mkdir(host.constData(), 0755) == 0;
}
