#include "state_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "file_manager.h"
#include "host_paths.h"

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

bool ReplaceFileContents(const QString &path, const uint8_t *bytes, size_t size) {
    const QByteArray target = HostPathBytes(path);
    if (target.isEmpty()) return false;
    QByteArray temporary = target + ".XXXXXX";
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0) return false;
    const bool written =
        ::fchmod(fd, newFileMode()) == 0 && writeAll(fd, bytes, size) && ::fsync(fd) == 0;
    const bool closed = ::close(fd) == 0;
    if (!written || !closed || ::rename(temporary.constData(), target.constData()) != 0) {
        ::unlink(temporary.constData());
        return false;
    }
    return true;
}
