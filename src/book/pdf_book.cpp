#include "pdf_book.h"

#include <QPainter>
#include <QPdfDocument>

PdfBook::PdfBook(const QString &hostPath) : m_document(std::make_unique<QPdfDocument>()) {
    m_document->load(hostPath);
}

PdfBook::~PdfBook() = default;

bool PdfBook::valid() const {
    return m_document->status() == QPdfDocument::Status::Ready;
}

int PdfBook::pageCount() const {
    return valid() ? m_document->pageCount() : 0;
}

QSizeF PdfBook::pageSize(int page) const {
    if (page < 0 || page >= pageCount()) return {};
    return m_document->pagePointSize(page);
}

QImage PdfBook::render(int page, QSize size) const {
    if (pageSize(page).isEmpty() || size.isEmpty()) return {};
    QImage drawn = m_document->render(page, size);
    if (drawn.isNull()) return {};
    // Pages without a background of their own are transparent: a page is read on paper.
    QImage sheet(drawn.size(), QImage::Format_RGB32);
    sheet.fill(Qt::white);
    QPainter(&sheet).drawImage(0, 0, drawn);
    return sheet;
}
