#include "page_counts.h"

#include <sys/stat.h>

#include "host_paths.h"
#include "page_list.h"

namespace {

// For each page of the archive in code-value order, its place in natural order: as many as the
// archive has pages, none for a file that is no readable archive.
QList<uint> naturalPlaces(const QByteArray &hostPath) {
    const std::unique_ptr<Archive> archive = OpenHostArchive(hostPath);
    if (!archive) return {};
    const PageSequence natural = ReadPageSequence(*archive, PageOrder::Natural);
    QList<uint> places(qsizetype(natural.storedIndex.size()));
    for (size_t place = 0; place < natural.storedIndex.size(); ++place) {
        places[natural.storedIndex[place]] = uint(place);
    }
    return places;
}

}  // namespace

PageCounts::PageCounts(QObject *parent) : QObject(parent) {
    m_worker.setMaxThreadCount(1);  // one book at a time leaves the other cores to the reader
}

PageCounts::~PageCounts() {
    m_worker.clear();
    m_worker.waitForDone();
}

std::optional<int> PageCounts::pageCount(const QString &logicalPath) {
    const QByteArray hostPath = HostPathBytes(logicalPath);
    struct stat info;
    if (hostPath.isEmpty() || ::stat(hostPath.constData(), &info) != 0 || !S_ISREG(info.st_mode)) {
        return std::nullopt;
    }
    const qint64 size = info.st_size;
    const qint64 modified = qint64(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
    auto found = m_entries.find(hostPath);
    if (found != m_entries.end() && found->size == size && found->modified == modified) {
        if (found->count < 0) return std::nullopt;
        return found->count;
    }
    m_entries.insert(hostPath, Entry{size, modified, -1, {}});
    m_worker.start([this, logicalPath, hostPath, size, modified] {
        const QList<uint> places = naturalPlaces(hostPath);
        // By name, so that no call object of ours crosses threads through the event queue.
        QMetaObject::invokeMethod(this, "store", Qt::QueuedConnection, Q_ARG(QString, logicalPath),
                                  Q_ARG(QByteArray, hostPath), Q_ARG(qint64, size),
                                  Q_ARG(qint64, modified), Q_ARG(QList<uint>, places));
    });
    return std::nullopt;
}

int PageCounts::readingPlace(const QString &logicalPath, int storedPage) const {
    if (ChosenPageOrder() != PageOrder::Natural || storedPage < 0) return storedPage;
    const auto found = m_entries.constFind(HostPathBytes(logicalPath));
    if (found == m_entries.cend() || size_t(storedPage) >= found->naturalPlace.size()) {
        return storedPage;
    }
    return int(found->naturalPlace[size_t(storedPage)]);
}

void PageCounts::store(const QString &logicalPath, const QByteArray &hostPath, qint64 size,
                       qint64 modified, const QList<uint> &naturalPlace) {
    auto found = m_entries.find(hostPath);
    // A count of a file since changed is dropped: the change asked for a new one.
    if (found == m_entries.end() || found->size != size || found->modified != modified) return;
    found->count = int(naturalPlace.size());
    found->naturalPlace.assign(naturalPlace.begin(), naturalPlace.end());
    ++m_countsMade;
    emit counted(logicalPath);
}
