/*
 * Loads a PDF and answers for its pages by sending each use of Qt PDF to the engine's thread as a
 * call. Loading yields the document with its page count, which is kept so that range checks need
 * no call. The calls share ownership of the document, so one that outlasts its caller's patience
 * still has it to work on. Pages are handed out as a size and a drawing function, since there are
 * no member bytes to read.
 */
#include "pdf_book.h"

#include <QBuffer>
#include <QPainter>
#include <QPdfDocument>

#include "pdf_engine.h"

struct PdfBook::Document {
    // Declared before the document that reads from it: members are destroyed in reverse order, so
    // the buffer outlives its reader.
    QBuffer bytes;  // the document's bytes, when it is read from memory
    QPdfDocument document;
};

PdfBook::PdfBook(std::shared_ptr<Document> document, int pageCount)
    : m_document(std::move(document)), m_pageCount(pageCount) {}

PdfBook::~PdfBook() {
    // Moves this book's reference into a queued call, so that letting go of it here does not
    // destroy the document on the caller's thread.
    PdfEngine::Post([document = std::move(m_document)] {});
}

std::unique_ptr<PdfBook> PdfBook::load(const QString &hostPath, const QByteArray &bytes) {
    using Loaded = std::pair<std::shared_ptr<Document>, int>;
    // Path and bytes are captured by value because the call may still run after this function has
    // given up and returned.
    std::optional<Loaded> loaded = PdfEngine::Answer<Loaded>([hostPath, bytes] {
        auto document = std::make_shared<Document>();
        if (hostPath.isEmpty()) {
            document->bytes.setData(bytes);
            document->bytes.open(QIODevice::ReadOnly);
            document->document.load(&document->bytes);
        } else {
            document->document.load(hostPath);
        }
        const bool ready = document->document.status() == QPdfDocument::Status::Ready;
        // A document that failed to load counts 0 pages but is still returned, so that it can be
        // released on the engine's thread below.
        return Loaded{document, ready ? document->document.pageCount() : 0};
    });
    if (!loaded) return nullptr;  // still loading: its document is dropped once loaded, if ever
    if (loaded->second <= 0) {
        PdfEngine::Post([document = std::move(loaded->first)] {});
        return nullptr;
    }
    return std::unique_ptr<PdfBook>(new PdfBook(std::move(loaded->first), loaded->second));
}

std::unique_ptr<PdfBook> PdfBook::open(const QString &hostPath) {
    if (hostPath.isEmpty()) return nullptr;
    return load(hostPath, {});
}

std::unique_ptr<PdfBook> PdfBook::inMemory(const QByteArray &bytes) {
    return load({}, bytes);
}

int PdfBook::pageCount() const {
    return m_pageCount;
}

QSizeF PdfBook::pageSize(int page) const {
    if (page < 0 || page >= pageCount()) return {};
    const QSizeF points = PdfEngine::Answer<QSizeF>([document = m_document, page] {
                              return document->document.pagePointSize(page);
                          }).value_or(QSizeF());
    // A damaged document can give a side under a point, or none at all (NaN): no page to draw.
    // A million points is far beyond any page a PDF may declare, and safely whole points.
    constexpr qreal kLargestSide = 1e6;
    const auto drawable = [](qreal side) { return side >= 1 && side <= kLargestSide; };
    return drawable(points.width()) && drawable(points.height()) ? points : QSizeF();
}

QImage PdfBook::render(int page, QSize size) const {
    // The size check also rejects a page out of range. It is an engine call of its own, so one
    // render may wait out the patience twice.
    if (pageSize(page).isEmpty() || size.isEmpty()) return {};
    const QImage drawn = PdfEngine::Answer<QImage>([document = m_document, page, size] {
                             return document->document.render(page, size);
                         }).value_or(QImage());
    if (drawn.isNull()) return {};
    // Pages without a background of their own are transparent: a page is read on paper.
    QImage sheet(drawn.size(), QImage::Format_RGB32);
    sheet.fill(Qt::white);
    QPainter(&sheet).drawImage(0, 0, drawn);
    return sheet;
}

std::vector<BookPage> PdfBook::members() {
    std::vector<BookPage> pages;
    // With 120 pages the width is 3, so page index 6 is named 007.
    const int digits = int(QString::number(pageCount()).size());
    for (int page = 0; page < pageCount(); ++page) {
        pages.push_back(
            {QString::number(page + 1).rightJustified(digits, '0'), {0, uint64_t(page)}});
    }
    return pages;
}

MemberOpen PdfBook::openMember(const MemberPosition &position, uint64_t &) {
    return position.index < uint64_t(pageCount()) ? MemberOpen::Unreadable : MemberOpen::Missing;
}

int64_t PdfBook::readMember(char *, int64_t) {
    return -1;
}

std::optional<DrawnPage> PdfBook::drawnPage(const MemberPosition &position) {
    // Compared at full width before the cast, so a huge index cannot wrap into a valid page
    // number.
    if (position.index >= uint64_t(pageCount())) return std::nullopt;
    const int page = int(position.index);
    const QSizeF points = pageSize(page);
    if (points.isEmpty()) return std::nullopt;
    // The function holds a plain pointer to this book, so it may be called only while the book
    // exists.
    return DrawnPage{points, [this, page](QSize size) { return render(page, size); }};
}
