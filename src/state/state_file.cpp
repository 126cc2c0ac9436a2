#include "state_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>

#include "file_manager.h"
#include "host_paths.h"
#include "path_bytes.h"

namespace {

bool writeAll(int fd, const uint8_t *bytes, size_t size) {
    while (size > 0) {
        const ssize_t written = ::write(fd, bytes, size);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        bytes += written;
        size -= static_cast<size_t>(written);
    }
    return true;
}

// The permissions a plain fopen("wb") would have given a new file.
mode_t newFileMode() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

// The file that a write to `path` reaches: a symbolic link is followed to its target (which
// need not exist yet), link by link, as an open for writing would.
QByteArray writeTarget(QByteArray path) {
    for (int links = 0; links < 40; ++links) {
        struct stat info;
        if (::lstat(path.constData(), &info) != 0 || !S_ISLNK(info.st_mode)) break;
        QByteArray target(PATH_MAX, Qt::Uninitialized);
        const ssize_t length = ::readlink(path.constData(), target.data(), size_t(target.size()));
        if (length <= 0 || length >= target.size()) break;
        target.truncate(length);
        path = target.startsWith('/') ? target : path.left(path.lastIndexOf('/') + 1) + target;
    }
    return path;
}

// The file's own permissions when it exists, else a new file's.
mode_t modeToKeep(const QByteArray &path) {
    struct stat info;
    if (::stat(path.constData(), &info) == 0 && S_ISREG(info.st_mode)) return info.st_mode & 07777;
    return newFileMode();
}

// The temporary name of the file being replaced: its own name and six characters of mkstemp.
QByteArray temporaryPattern(const QByteArray &path) {
    return path + ".XXXXXX";
}

// Whether a name is one that temporaryPattern gave for one of the two state files.
bool isTemporaryLeftover(const QByteArray &name) {
    for (const char *file : {"Pref.dat.", "Page.dat."}) {
        const QByteArray prefix(file);
        if (name.size() != prefix.size() + 6 || !name.startsWith(prefix)) continue;
        const QByteArray suffix = name.mid(prefix.size());
        return std::all_of(suffix.begin(), suffix.end(),
                           [](char c) { return std::isalnum(static_cast<unsigned char>(c)); });
    }
    return false;
}

}  // namespace

FILE *OpenStateFileForReading(const char *path) {
    const QByteArray host = HostPathBytes(QString::fromUtf8(path));
    if (host.isEmpty()) return nullptr;
    const int fd = ::open(host.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return nullptr;
    struct stat info;
    FILE *file = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) ? ::fdopen(fd, "rb") : nullptr;
    if (!file) ::close(fd);
    return file;
}

void EnsureStateDirectory() {
    NSFileManager *manager = NSFileManager::defaultManager();
    const QString directory = QString::fromUtf8(kStateDirectory);
    if (!manager->fileExistsAtPath(directory)) manager->createDirectoryAtPathAttributes(directory);
}

void RemoveTemporaryLeftovers() {
    const QString directory = QString::fromUtf8(kStateDirectory);
    const QByteArray host = HostPathBytes(directory);
    for (const DirectoryEntry &entry :
         NSFileManager::defaultManager()->directoryEntriesAtPath(directory)) {
        const QByteArray name = PathBytes(entry.name);
        if (!entry.isDirectory && isTemporaryLeftover(name)) ::unlink((host + name).constData());
    }
}

bool ReplaceFileContents(const QString &path, const uint8_t *bytes, size_t size) {
    const QByteArray hostPath = HostPathBytes(path);
    if (hostPath.isEmpty()) return false;
    // A link is kept: the new file takes its target's place, next to it, with its permissions.
    const QByteArray target = writeTarget(hostPath);
    QByteArray temporary = temporaryPattern(target);
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0) return false;
    const bool written =
        ::fchmod(fd, modeToKeep(target)) == 0 && writeAll(fd, bytes, size) && ::fsync(fd) == 0;
    const bool closed = ::close(fd) == 0;
    if (!written || !closed || ::rename(temporary.constData(), target.constData()) != 0) {
        ::unlink(temporary.constData());
        return false;
    }
    return true;
}
