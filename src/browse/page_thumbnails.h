#pragma once
// The pictures of a book's pages for the page list. Each is made once on a worker thread, from
// the disk cache when it is there, else by the page decoder; the rows wanted most (those on
// screen) are made first, one per worker at a time, so the list never waits for a picture and a
// row scrolled away is not made for nothing. The pictures of the book shown are kept in memory,
// within a bound; another book drops them.

#include <QHash>
#include <QImage>
#include <QObject>
#include <QSet>
#include <QString>
#include <array>
#include <deque>
#include <functional>
#include <mutex>
#include <vector>

#include "archive_worker.h"
#include "thumbnail_cache.h"

// What the pictures kept in memory weigh at most: a few hundred rows on a dense screen.
inline constexpr qint64 kThumbnailMemoryBytes = 24ll * 1024 * 1024;
// A picture is mostly the page's entropy decoding, which no reduced scale saves: two workers, one
// per core, make a screen of them in half the time. Each keeps the book open from one picture to
// the next.
inline constexpr int kThumbnailWorkers = 2;

class PageThumbnails : public QObject {
    Q_OBJECT
public:
    // Pictures are kept on disk in `cacheDirectory`, bounded by `cacheBytes`.
    // On destruction it waits for the pictures under way.
    explicit PageThumbnails(const QString &cacheDirectory, qint64 cacheBytes = kThumbnailCacheBytes,
                            QObject *parent = nullptr);

    // How much a row is wanted now: 0 on screen, 1 near it, -1 no longer (it is then not made).
    using RowRank = std::function<int(int row)>;
    // The book shown, at a logical path, with its pages in row order, for a screen of
    // `devicePixelRatio`; the pictures of anything else are dropped.
    void setBook(const QString &logicalPath, std::vector<BookPage> pages, qreal devicePixelRatio,
                 RowRank rank);
    // No book: nothing more is made.
    void clear();

    enum class Picture { Coming, Made, None };
    // The row's picture when it is made (into `out`), None for a page that is no image; Coming
    // otherwise, and then the row is made and `made` follows.
    Picture picture(int row, QImage *out);
    // How many pictures were made by decoding a page, and how many came from the disk cache.
    int decodedCount() const { return m_decoded; }
    int cachedCount() const { return m_cached; }

signals:
    void made(int row);

private:
    // Called on the owner's thread with what the worker made; by name, so that the call is made
    // and delivered inside Qt (see PagePreparer::finished).
    Q_INVOKABLE void finished(int worker, quint64 book, int row, const QImage &picture,
                              bool fromCache);
    void scheduleNext();
    void startNext();
    void start(int worker, int row);
    void keep(int row, const QImage &picture);

    std::mutex m_cacheMutex;  // the workers take turns at the cache's files and its count
    ThumbnailCache m_cache;

    quint64 m_book = 0;  // counts the books set, so a late picture of another is dropped
    std::shared_ptr<const BookFile> m_file;
    ThumbnailKey m_key;  // the book's part of every picture's key
    std::vector<BookPage> m_pages;
    RowRank m_rank;
    std::vector<int> m_asked;  // rows asked for and not started, in the order asked
    std::array<bool, kThumbnailWorkers> m_busy{};
    bool m_nextScheduled = false;

    QHash<int, QImage> m_made;
    std::deque<int> m_madeOrder;  // the rows in m_made, oldest first
    qint64 m_madeBytes = 0;
    QSet<int> m_none;  // rows that are no image
    int m_decoded = 0;
    int m_cached = 0;

    // Last: they end before what their jobs touch.
    std::array<ArchiveWorker, kThumbnailWorkers> m_workers;
};
