/*
 * Keeps thumbnails as PNG files in one folder, named by a hash of what they depict, and bounds the
 * folder's total size. A file's modification time serves as its time of last use: find() renews it
 * on a hit and trim() deletes the oldest first. The running total in m_bytes is unset until the
 * first successful store() lists the folder, and trim() replaces it with a fresh sum.
 */
#include "thumbnail_cache.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <QBuffer>
#include <QCryptographicHash>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QSaveFile>
#include <algorithm>
#include <vector>

namespace {

constexpr char kSuffix[] = ".png";
// Far above any picture's file; a bigger one is no picture of ours.
constexpr qint64 kMaxFileBytes = 1024 * 1024;
// Once over its bound the folder is trimmed to this part of it, so that trims are rare.
constexpr qint64 kTrimNumerator = 3, kTrimDenominator = 4;
// Bumped when the pictures are made differently, so that old files are never taken for new.
constexpr quint32 kFormatVersion = 1;

// The picture in `bytes`, when it is a PNG no larger than `box`.
std::optional<QImage> pictureIn(const QByteArray &bytes, QSize box) {
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "png");
    // The size comes from the PNG header, so an oversized picture is turned away before its pixels
    // are decoded.
    const QSize declared = reader.size();
    if (!declared.isValid() || declared.width() > box.width() || declared.height() > box.height()) {
        return std::nullopt;
    }
    QImage picture = reader.read();
    if (picture.isNull()) return std::nullopt;
    return picture;
}

}  // namespace

ThumbnailCache::ThumbnailCache(QString directory, qint64 maxBytes)
    : m_directory(std::move(directory)), m_maxBytes(maxBytes) {}

QString ThumbnailCache::defaultDirectory() {
    const QString xdg = qEnvironmentVariable("XDG_CACHE_HOME");
    // A relative or unset XDG_CACHE_HOME is ignored in favour of the home directory's .cache.
    const QString base = xdg.startsWith(u'/') ? xdg : QDir::homePath() + "/.cache";
    return base + "/zizarir/thumbnails";
}

QString ThumbnailCache::fileName(const ThumbnailKey &key) {
    QByteArray text;
    QDataStream stream(&text, QIODevice::WriteOnly);
    // QDataStream writes strings with their lengths, so neighbouring fields cannot run together
    // into the same bytes. Changing the fields or their order renames every file, and pictures
    // stored earlier are no longer found.
    stream << kFormatVersion << key.bookPath << key.bookSize << key.bookModified << key.member
           << quint64(key.memberIndex) << key.pixels;
    return QString::fromLatin1(QCryptographicHash::hash(text, QCryptographicHash::Sha1).toHex()) +
           kSuffix;
}

QString ThumbnailCache::pathOf(const ThumbnailKey &key) const {
    return m_directory + u'/' + fileName(key);
}

std::optional<QImage> ThumbnailCache::find(const ThumbnailKey &key) {
    const QString path = pathOf(key);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    // One byte past the limit is enough to tell an oversized file from one exactly at it, without
    // reading the rest.
    const QByteArray bytes = file.read(kMaxFileBytes + 1);
    file.close();
    std::optional<QImage> picture;
    if (bytes.size() <= kMaxFileBytes) picture = pictureIn(bytes, key.pixels);
    // A file that fails is deleted, so it is not read again on each lookup and the caller can
    // store a new picture.
    if (!picture) {
        if (m_bytes) *m_bytes -= bytes.size();
        QFile::remove(path);
        return std::nullopt;
    }
    // Used now: the last to go.
    ::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), nullptr, 0);
    return picture;
}

bool ThumbnailCache::store(const ThumbnailKey &key, const QImage &picture) {
    if (!QDir().mkpath(m_directory)) return false;
    // QSaveFile writes to a temporary file and renames it on commit(), so a reader never meets
    // half a picture, and a failed save leaves any earlier file in place.
    QSaveFile file(pathOf(key));
    if (!file.open(QIODevice::WriteOnly) || !picture.save(&file, "png") || !file.commit()) {
        return false;
    }
    countFiles();
    *m_bytes += QFileInfo(pathOf(key)).size();
    if (*m_bytes > m_maxBytes) trim();
    return true;
}

void ThumbnailCache::countFiles() {
    if (m_bytes) return;
    m_bytes = 0;
    for (const QFileInfo &info : QDir(m_directory).entryInfoList(QDir::Files)) {
        *m_bytes += info.size();
    }
}

void ThumbnailCache::trim() {
    struct File {
        QString path;
        qint64 size;
        timespec used;
    };
    std::vector<File> files;
    qint64 total = 0;
    // Every ordinary file listed here may be deleted, whatever its name, so the folder must belong
    // to the cache alone.
    for (const QFileInfo &info : QDir(m_directory).entryInfoList(QDir::Files)) {
        struct stat status;
        if (::stat(QFile::encodeName(info.filePath()).constData(), &status) != 0) continue;
        files.push_back({info.filePath(), qint64(status.st_size), status.st_mtim});
        total += status.st_size;
    }
    std::sort(files.begin(), files.end(), [](const File &a, const File &b) {
        // Whole seconds first, then nanoseconds, so pictures used within the same second still
        // keep their order.
        if (a.used.tv_sec != b.used.tv_sec) return a.used.tv_sec < b.used.tv_sec;
        return a.used.tv_nsec < b.used.tv_nsec;
    });
    // A bound of 100 MB trims to 75 MB. Multiplying first keeps the integer division from losing
    // the fraction.
    const qint64 target = m_maxBytes * kTrimNumerator / kTrimDenominator;
    for (const File &file : files) {
        if (total <= target) break;
        // A file that cannot be removed stays in the total, and the loop goes on to the next
        // oldest.
        if (QFile::remove(file.path)) total -= file.size;
    }
    m_bytes = total;
}
