#pragma once
// The page counts of books, for the folder list: each book is counted once, on a worker thread
// of its own, and the count kept by the book's file, size and modification time, so that a
// book changed on disk is counted again. The main thread never opens an archive for it.

#include <QHash>
#include <QObject>
#include <QString>
#include <QThreadPool>
#include <cstdint>
#include <optional>
#include <vector>

class PageCounts : public QObject {
    Q_OBJECT
public:
    explicit PageCounts(QObject *parent = nullptr);
    ~PageCounts() override;

    // The count of the book at a logical path when it is known; otherwise nothing, and the book
    // is counted (once) and `counted` follows.
    std::optional<int> pageCount(const QString &logicalPath);
    // Where the page stored as `storedPage` (an index in code-value order, see PageOrder) stands
    // in the order pages are read in now, once the book is counted; `storedPage` until then.
    int readingPlace(const QString &logicalPath, int storedPage) const;
    // How many books were counted, for tests.
    int countsMade() const { return m_countsMade; }

signals:
    void counted(const QString &logicalPath);

private:
    struct Entry {
        qint64 size = 0;
        qint64 modified = 0;
        int count = -1;                      // -1 while being counted
        std::vector<uint32_t> naturalPlace;  // by index in code-value order
    };
    Q_INVOKABLE void store(const QString &logicalPath, const QByteArray &hostPath, qint64 size,
                           qint64 modified, const QList<uint> &naturalPlace);

    QHash<QByteArray, Entry> m_entries;  // by host path
    QThreadPool m_worker;
    int m_countsMade = 0;
};
