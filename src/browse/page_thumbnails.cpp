#include "page_thumbnails.h"

#include <sys/stat.h>

#include <algorithm>

#include "host_paths.h"
#include "page_list.h"
#include "page_thumbnail.h"

namespace {

struct Made {
    QImage picture;  // null when the page is no image
    bool fromCache = false;
};

// A worker's job: the picture from the disk cache, else decoded (and then kept there).
Made makeThumbnail(ThumbnailCache &cache, std::mutex &cacheMutex, const ThumbnailKey &key,
                   const BookPage &page, const ArchiveWorker::ArchiveAccess &book) {
    {
        const std::lock_guard lock(cacheMutex);
        if (std::optional<QImage> cached = cache.find(key)) return {std::move(*cached), true};
    }
    Archive *const archive = book();
    QImage picture;
    if (!archive ||
        DecodePageThumbnail(*archive, page, key.pixels, picture) != PageReadStatus::Read) {
        return {};
    }
    const std::lock_guard lock(cacheMutex);
    cache.store(key, picture);
    return {std::move(picture), false};
}

}  // namespace

PageThumbnails::PageThumbnails(const QString &cacheDirectory, qint64 cacheBytes, QObject *parent)
    : QObject(parent), m_cache(cacheDirectory, cacheBytes) {}

void PageThumbnails::clear() {
    ++m_book;
    m_file.reset();
    m_pages.clear();
    m_rank = nullptr;
    m_asked.clear();
    m_made.clear();
    m_madeOrder.clear();
    m_madeBytes = 0;
    m_none.clear();
}

void PageThumbnails::setBook(const QString &logicalPath, std::vector<BookPage> pages,
                             qreal devicePixelRatio, RowRank rank) {
    clear();
    const QByteArray hostPath = HostPathBytes(logicalPath);
    struct stat info;
    if (hostPath.isEmpty() || ::stat(hostPath.constData(), &info) != 0) return;
    m_file = BookFile::open(hostPath);
    m_key.bookPath = hostPath;
    m_key.bookSize = info.st_size;
    m_key.bookModified = qint64(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
    m_key.pixels = ThumbnailPixelBox(devicePixelRatio);
    m_pages = std::move(pages);
    m_rank = std::move(rank);
}

PageThumbnails::Picture PageThumbnails::picture(int row, QImage *out) {
    if (row < 0 || size_t(row) >= m_pages.size()) return Picture::None;
    if (const auto found = m_made.constFind(row); found != m_made.cend()) {
        *out = *found;
        return Picture::Made;
    }
    if (m_none.contains(row)) return Picture::None;
    if (std::find(m_asked.begin(), m_asked.end(), row) == m_asked.end()) m_asked.push_back(row);
    scheduleNext();
    return Picture::Coming;
}

// Once the events at hand are handled: a row is asked for as its cell is made, before the list
// knows the cell, and the rows of a screen are asked for together.
void PageThumbnails::scheduleNext() {
    if (m_nextScheduled) return;
    m_nextScheduled = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_nextScheduled = false;
            startNext();
        },
        Qt::QueuedConnection);
}

// The rows wanted most, the first asked among equals, while a worker is free; rows no longer
// wanted are forgotten (they are asked for again when they come back).
void PageThumbnails::startNext() {
    if (!m_rank) return;
    std::erase_if(m_asked, [&](int row) { return m_rank(row) < 0; });
    for (int worker = 0; worker < kThumbnailWorkers && !m_asked.empty(); ++worker) {
        if (m_busy[size_t(worker)]) continue;
        const auto next = std::min_element(m_asked.begin(), m_asked.end(),
                                           [&](int a, int b) { return m_rank(a) < m_rank(b); });
        start(worker, *next);
        m_asked.erase(next);
    }
}

void PageThumbnails::start(int worker, int row) {
    m_busy[size_t(worker)] = true;
    ThumbnailKey key = m_key;
    key.member = m_pages[size_t(row)].name;
    key.memberIndex = m_pages[size_t(row)].position.index;
    m_workers[size_t(worker)].run(
        m_file, [this, worker, book = m_book, row, key = std::move(key),
                 page = m_pages[size_t(row)]](const ArchiveWorker::ArchiveAccess &archive) {
            const Made made = makeThumbnail(m_cache, m_cacheMutex, key, page, archive);
            QMetaObject::invokeMethod(this, "finished", Qt::QueuedConnection, Q_ARG(int, worker),
                                      Q_ARG(quint64, book), Q_ARG(int, row),
                                      Q_ARG(QImage, made.picture), Q_ARG(bool, made.fromCache));
        });
}

void PageThumbnails::finished(int worker, quint64 book, int row, const QImage &picture,
                              bool fromCache) {
    m_busy[size_t(worker)] = false;
    if (book == m_book) {
        if (picture.isNull()) {
            m_none.insert(row);
        } else {
            ++(fromCache ? m_cached : m_decoded);
            keep(row, picture);
        }
        emit made(row);
    }
    if (!m_pages.empty()) startNext();
}

// Within the memory bound, the rows made longest ago going first.
void PageThumbnails::keep(int row, const QImage &picture) {
    m_made.insert(row, picture);
    m_madeOrder.push_back(row);
    m_madeBytes += picture.sizeInBytes();
    while (m_madeBytes > kThumbnailMemoryBytes && m_madeOrder.size() > 1) {
        const int oldest = m_madeOrder.front();
        m_madeOrder.pop_front();
        m_madeBytes -= m_made.take(oldest).sizeInBytes();
    }
}
