#pragma once
// Page pictures kept on disk between runs, one PNG file each in a folder of their own, named by a
// hash of what the picture was made from: the book's file (path, size, modification time), the
// member (name and place in the archive) and the picture's size in pixels. A book changed on
// disk therefore never shows an old picture. The folder is bounded: once its files pass the
// bound, the files used longest ago go first. A file is written whole or not at all, and one that
// does not read back as a picture of the size asked for is removed, as if it had never been.
// One thread at a time uses a cache.

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>
#include <cstdint>
#include <optional>

struct ThumbnailKey {
    QByteArray bookPath;       // the book's file on this machine
    qint64 bookSize = 0;       // in bytes
    qint64 bookModified = 0;   // nanoseconds since the epoch
    QString member;            // the member's full name
    uint64_t memberIndex = 0;  // its place in the archive
    QSize pixels;              // the box the picture fits
};

// What a cache of the default size holds at most: thousands of pictures.
inline constexpr qint64 kThumbnailCacheBytes = 32ll * 1024 * 1024;

class ThumbnailCache {
public:
    ThumbnailCache(QString directory, qint64 maxBytes);

    // The folder under the desktop's cache folder: $XDG_CACHE_HOME, else ~/.cache.
    static QString defaultDirectory();
    // The file name a key is kept under.
    static QString fileName(const ThumbnailKey &key);

    const QString &directory() const { return m_directory; }
    // The picture kept for `key`, now counted as used last; nothing when there is none or its
    // file is damaged (it is then removed).
    std::optional<QImage> find(const ThumbnailKey &key);
    // Keeps `picture` for `key`, then drops the files used longest ago while the folder is over
    // its bound. False when it could not be written (the cache is then as it was).
    bool store(const ThumbnailKey &key, const QImage &picture);

private:
    QString pathOf(const ThumbnailKey &key) const;
    void countFiles();
    void trim();

    QString m_directory;
    qint64 m_maxBytes;
    std::optional<qint64> m_bytes;  // what the folder's files weigh, once counted
};
