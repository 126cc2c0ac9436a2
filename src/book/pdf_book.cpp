/*
 * Wraps a Qt PDF document as an archive whose members are pages to draw, not bytes to read. Both
 * factories load the document and pass it through one readiness check, so callers get a usable
 * book or nullptr. A member's index is its page number from 0, and drawnPage() turns it into a
 * size and a callback into render().
 */
#include "pdf_book.h"

#include <QBuffer>
#include <QPainter>
#include <QPdfDocument>

PdfBook::PdfBook() : m_document(std::make_unique<QPdfDocument>()) {}

// Defined here because the header only forward-declares the types its unique_ptrs delete.
PdfBook::~PdfBook() = default;

std::unique_ptr<PdfBook> PdfBook::readyOrNull(std::unique_ptr<PdfBook> book) {
    const bool ready = book->m_document->status() == QPdfDocument::Status::Ready &&
                       book->m_document->pageCount() > 0;
    return ready ? std::move(book) : nullptr;
}

std::unique_ptr<PdfBook> PdfBook::open(const QString &hostPath) {
    std::unique_ptr<PdfBook> book(new PdfBook);
    book->m_document->load(hostPath);
    return readyOrNull(std::move(book));
}

std::unique_ptr<PdfBook> PdfBook::inMemory(const QByteArray &bytes) {
    std::unique_ptr<PdfBook> book(new PdfBook);
    book->m_bytes = std::make_unique<QBuffer>();
    // QBuffer takes new data only while closed, so this comes before open(). The document reads
    // from the buffer, which must live as long as it does.
    book->m_bytes->setData(bytes);
    book->m_bytes->open(QIODevice::ReadOnly);
    book->m_document->load(book->m_bytes.get());
    return readyOrNull(std::move(book));
}

int PdfBook::pageCount() const {
    return m_document->pageCount();
}

QSizeF PdfBook::pageSize(int page) const {
    if (page < 0 || page >= pageCount()) return {};
    return m_document->pagePointSize(page);
}

QImage PdfBook::render(int page, QSize size) const {
    // A page out of range has an empty pageSize(), so this check covers bad page numbers too.
    if (pageSize(page).isEmpty() || size.isEmpty()) return {};
    QImage drawn = m_document->render(page, size);
    if (drawn.isNull()) return {};
    // Pages without a background of their own are transparent: a page is read on paper.
    QImage sheet(drawn.size(), QImage::Format_RGB32);
    sheet.fill(Qt::white);
    QPainter(&sheet).drawImage(0, 0, drawn);
    return sheet;
}

std::vector<BookPage> PdfBook::members() {
    std::vector<BookPage> pages;
    // With 120 pages there are 3 digits, so index 0 is named "001" and index 119 "120".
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
    if (position.index >= uint64_t(pageCount())) return std::nullopt;
    const int page = int(position.index);
    const QSizeF points = pageSize(page);
    if (points.isEmpty()) return std::nullopt;
    // The callback holds a bare pointer to this book and must not be called after the book is
    // destroyed.
    return DrawnPage{points, [this, page](QSize size) { return render(page, size); }};
}
