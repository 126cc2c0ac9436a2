#include "state_file.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QByteArrayList>
#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstring>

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

// Whether a save may put a new file in the target's place: only a regular file is replaced, or
// a name where nothing is; a pipe, a device, a folder or a link still left after the links were
// followed (a loop) is not ours to replace.
bool isReplaceable(const QByteArray &target) {
    struct stat info;
    if (::lstat(target.constData(), &info) == 0) return S_ISREG(info.st_mode);
    return errno == ENOENT;
}

// Temporary files of a save lie beside their file, hidden, named so no one would choose the
// name: ".Page.dat.zizarir-save-<pid>-XXXXXX.tmp", the pid of the program that writes it.
constexpr char kTemporaryMarker[] = ".zizarir-save-";
constexpr char kTemporarySuffix[] = ".tmp";
constexpr int kRandomLength = 6;

QByteArray temporaryPattern(const QByteArray &path) {
    const qsizetype slash = path.lastIndexOf('/');
    return path.left(slash + 1) + '.' + path.mid(slash + 1) + kTemporaryMarker +
           QByteArray::number(::getpid()) + '-' + QByteArray(kRandomLength, 'X') + kTemporarySuffix;
}

bool isAlive(pid_t pid) {
    return pid != ::getpid() && (::kill(pid, 0) == 0 || errno == EPERM);
}

bool isRandomPart(const QByteArray &random) {
    return random.size() == kRandomLength && std::all_of(random.begin(), random.end(), [](char c) {
               return std::isalnum(static_cast<unsigned char>(c));
           });
}

// Whether a name is one that temporaryPattern gave for one of the state files, written by a
// program that is no longer running: a running one may be about to rename it into place.
bool isTemporaryLeftover(const QByteArray &name) {
    const qsizetype suffixLength = qsizetype(std::strlen(kTemporarySuffix));
    for (const char *file :
         {"Pref.dat", "Page.dat", "Reader.ini", "Opened.dat", "ComicsFolder.txt"}) {
        const QByteArray prefix = '.' + QByteArray(file) + kTemporaryMarker;
        if (!name.startsWith(prefix) || !name.endsWith(kTemporarySuffix)) continue;
        const QByteArray middle =
            name.mid(prefix.size(), name.size() - prefix.size() - suffixLength);
        const qsizetype dash = middle.indexOf('-');
        bool isNumber = false;
        const qlonglong pid = middle.left(dash).toLongLong(&isNumber);
        if (dash <= 0 || !isNumber || pid <= 0 || pid > INT_MAX ||
            !isRandomPart(middle.mid(dash + 1))) {
            return false;
        }
        return !isAlive(pid_t(pid));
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

QByteArray ReadStateFile(const char *path, size_t maxBytes) {
    FILE *file = OpenStateFileForReading(path);
    if (!file) return {};
    QByteArray bytes(qsizetype(maxBytes), Qt::Uninitialized);
    const size_t read = std::fread(bytes.data(), 1, maxBytes, file);
    std::fclose(file);
    bytes.truncate(qsizetype(read));
    return bytes;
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
    if (!isReplaceable(target)) {
        std::fprintf(stderr, "zizarir: not saved: %s is not a regular file\n",
                     EscapedBytes(target).constData());
        return false;
    }
    QByteArray temporary = temporaryPattern(target);
    const int fd = ::mkstemps(temporary.data(), int(std::strlen(kTemporarySuffix)));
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

void ForEachKeyValue(
    const QByteArray &text,
    const std::function<void(const QByteArray &key, const QByteArray &value)> &entry) {
    for (const QByteArray &line : text.split('\n')) {
        const qsizetype equals = line.indexOf('=');
        if (equals >= 0) entry(line.left(equals).trimmed(), line.mid(equals + 1).trimmed());
    }
}
