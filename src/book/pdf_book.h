#pragma once
// A book that is a PDF document, through Qt PDF: each page of the document is a page of the
// book, drawn at the size it is shown at rather than decoded from stored bytes. One object
// serves one thread at a time; each call waits on the PDF engine a bounded time (pdf_engine.h),
// so a document that keeps the engine busy for ever is no book, or a page that cannot be drawn.

#include <QImage>
#include <QSizeF>
#include <memory>

#include "archive.h"

class PdfBook : public Archive {
public:
    // The document at `hostPath` (a path on this machine), or in memory; nullptr when it is not
    // a readable PDF (a document that asks for a password included).
    static std::unique_ptr<PdfBook> open(const QString &hostPath);
    static std::unique_ptr<PdfBook> inMemory(const QByteArray &bytes);
    ~PdfBook() override;
    PdfBook(const PdfBook &) = delete;
    PdfBook &operator=(const PdfBook &) = delete;

    int pageCount() const;
    // The page's size in points; empty for a page that is not there.
    QSizeF pageSize(int page) const;
    // The page drawn into a bitmap of `size` pixels on white; null when it cannot be drawn.
    QImage render(int page, QSize size) const;

    // The pages, named by their numbers from 1, padded with zeros so that they sort in order.
    std::vector<BookPage> members() override;
    // A page has no stored bytes: Unreadable for a page, Missing past the last.
    MemberOpen openMember(const MemberPosition &position, uint64_t &size) override;
    int64_t readMember(char *out, int64_t count) override;
    std::optional<DrawnPage> drawnPage(const MemberPosition &position) override;

private:
    struct Document;  // lives on the PDF engine's thread
    // Loads the document on the engine's thread: a path on this machine, else `bytes`.
    static std::unique_ptr<PdfBook> load(const QString &hostPath, const QByteArray &bytes);
    PdfBook(std::shared_ptr<Document> document, int pageCount);

    std::shared_ptr<Document> m_document;
    int m_pageCount;
};
