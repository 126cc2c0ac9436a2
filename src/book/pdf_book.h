#pragma once
// A book that is a PDF document, through Qt PDF: each page of the document is a page of the
// book, drawn at the size it is shown at rather than decoded from stored pixels. One object
// serves one thread at a time.

#include <QImage>
#include <QSizeF>
#include <memory>

class QPdfDocument;

class PdfBook {
public:
    // Loads the document at `hostPath`; valid() is false when it is not a readable PDF (a
    // document that asks for a password included).
    explicit PdfBook(const QString &hostPath);
    ~PdfBook();
    PdfBook(const PdfBook &) = delete;
    PdfBook &operator=(const PdfBook &) = delete;

    bool valid() const;
    int pageCount() const;
    // The page's size in points; empty for a page that is not there.
    QSizeF pageSize(int page) const;
    // The page drawn into a bitmap of `size` pixels on white; null when it cannot be drawn.
    QImage render(int page, QSize size) const;

private:
    std::unique_ptr<QPdfDocument> m_document;
};
