/*
 * Turns a path into an open archive and an archive's members into ordered pages. Ordering sorts by
 * code value first and then, for the natural order, sorts indices into that result, so both orders
 * stay linked. A file that does not open gives a null archive.
 */
#include "page_list.h"

#include <algorithm>
#include <numeric>

#include "book_file.h"
#include "file_manager.h"
#include "host_paths.h"
#include "reader_settings.h"

PageOrder ChosenPageOrder() {
    return readerSettings.naturalPageOrder ? PageOrder::Natural : PageOrder::CodeValue;
}

PageSequence ReadPageSequence(Archive &archive, PageOrder order) {
    PageSequence sequence{archive.members(), {}};
    std::vector<BookPage> &pages = sequence.pages;
    // Stable, so that members of the same name keep their archive order.
    std::stable_sort(pages.begin(), pages.end(), [](const BookPage &a, const BookPage &b) {
        return QString::compare(a.name, b.name, Qt::CaseSensitive) < 0;
    });
    // `storedIndex` stays empty here: a page's place is already its code-value index.
    if (order == PageOrder::CodeValue) return sequence;
    // The natural order of the code-value order's indices; NaturalLess ties only names that are
    // equal, which the stable sort leaves in archive order as above.
    std::vector<uint32_t> &stored = sequence.storedIndex;
    stored.resize(pages.size());
    std::iota(stored.begin(), stored.end(), 0u);
    // Sorts indices, not pages, since the comparator reads names through `pages`, which must stay
    // put meanwhile. With "10" and "2" stored in that order and "2" naturally first, `stored`
    // becomes {1, 0}.
    std::stable_sort(stored.begin(), stored.end(), [&](uint32_t a, uint32_t b) {
        return NaturalLess(pages[a].name, pages[b].name);
    });
    std::vector<BookPage> natural;
    natural.reserve(pages.size());
    // Each index occurs once, so no page is taken after it was moved from.
    for (uint32_t index : stored) natural.push_back(std::move(pages[index]));
    pages = std::move(natural);
    return sequence;
}

std::vector<BookPage> ReadPageList(Archive &archive, PageOrder order) {
    return ReadPageSequence(archive, order).pages;
}

std::shared_ptr<const BookFile> OpenBookFile(const QString &logicalPath) {
    const QByteArray hostPath = HostPathBytes(logicalPath);
    // An empty host path yields null without an attempt to open.
    return hostPath.isEmpty() ? nullptr : BookFile::open(hostPath);
}

std::unique_ptr<Archive> OpenBookArchive(const QString &logicalPath) {
    const std::shared_ptr<const BookFile> file = OpenBookFile(logicalPath);
    return file ? OpenArchive(*file) : nullptr;
}

std::unique_ptr<Archive> OpenHostArchive(const QByteArray &hostPath) {
    const std::shared_ptr<const BookFile> file = BookFile::open(hostPath);
    return file ? OpenArchive(*file) : nullptr;
}
