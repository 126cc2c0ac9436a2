#include "page_preparer.h"

#include <algorithm>

#include "fit_geometry.h"
#include "page_pair.h"
#include "panel_cursor.h"
#include "panel_finder.h"

namespace {

// Pages found to be no image stay known while the decode they were found for holds.
bool SameDecode(const PreparedFor &a, const PreparedFor &b) {
    return a.book == b.book && a.orient == b.orient && a.fitScreen == b.fitScreen &&
           a.pixelRatio == b.pixelRatio && a.panels == b.panels && a.screen == b.screen &&
           a.crop == b.crop;
}

// The page's decode for `request`, cut to `shape`'s half, or joined to its `partner` when they
// pair (DecodePair, with the pair's panels when `panels` is given).
PageReadStatus DecodeShaped(Archive &archive, const BookPage &page,
                            const PageDecodeRequest &request, const PreparedFor &shape,
                            PageImage &image, PageSearch &search, const BookPage *partner,
                            std::optional<PagePanels> *panels) {
    // The size note is taken on the main thread, from the page's own size.
    PageDecodeState state;
    const PageReadStatus status =
        partner ? DecodePair(archive, page, *partner, shape, request, image, panels, &search)
                : DecodeBookPage(archive, page, request, state, image, &search);
    if (status == PageReadStatus::Read) CutHalf(image, shape.half, shape.direction, request);
    return status;
}

// The zoom the page comes showing `arrival` at, or 0 when it comes fitted.
float ArrivalZoom(const PreparedPage &page, PanelArrival arrival,
                  const PageDecodeRequest &request) {
    if (arrival == PanelArrival::None || !page.panels) return 0.0f;
    const int panel = ArrivalPanel(*page.panels, arrival == PanelArrival::First);
    if (panel < 0) return 0.0f;
    return FramePanelOnScreen((*page.panels)[size_t(panel)], request.orient, page.image.size,
                              request.area, page.image.paired)
        .zoom;
}

}  // namespace

bool CutsHalf(CGSize ownSize, PageHalf half) {
    return half != PageHalf::Whole && ownSize.width > ownSize.height;
}

bool CutHalf(PageImage &image, PageHalf half, ReadingDirection direction,
             const PageDecodeRequest &request) {
    if (!CutsHalf(image.ownSize, half)) return false;
    // Right to left, the right half is read first.
    const bool leftHalf = (half == PageHalf::First) == (direction == ReadingDirection::LeftToRight);
    const int width = image.bitmap.width(), cut = width / 2;
    image.bitmap = leftHalf ? image.bitmap.copy(0, 0, cut, image.bitmap.height())
                            : image.bitmap.copy(cut, 0, width - cut, image.bitmap.height());
    image.ownSize.width /= 2.0f;
    const QSize redraw = RedrawSize(image.ownSize, request);
    image.size = redraw.isEmpty() ? image.ownSize : CGSizeMake(redraw.width(), redraw.height());
    image.halved = true;
    // The pixels the half covers at the zoom it is shown at (fitted, unless one is asked for),
    // as the decode of a page of its own has: no sharper decode is then wanted for it.
    const float zoom = request.zoom > 0.0f
                           ? request.zoom
                           : FitZoom(image.size, request.area, IsPortrait(request.orient));
    const QSize pixels = PageBitmapSize(image.size, image.ownSize, zoom, request.devicePixelRatio);
    if (!pixels.isEmpty() && pixels != image.bitmap.size()) {
        image.bitmap = image.bitmap.scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    return true;
}

PreparedPage PreparePage(Archive *archive, const BookPage &page, const PageDecodeRequest &request,
                         const PreparedFor &shape, const BookPage *partner) {
    PreparedPage prepared;
    if (!archive) return prepared;
    PageSearch search;
    prepared.status = DecodeShaped(*archive, page, request, shape, prepared.image, search, partner,
                                   shape.panels ? &prepared.panels : nullptr);
    prepared.wasted = search.wastedBytes();
    if (prepared.status != PageReadStatus::Read || !shape.panels) return prepared;
    // The panels are found on the page fitted, the size the finder is made for; a pair's on each
    // of its pages.
    if (!prepared.panels) prepared.panels = FindPagePanels(prepared.image.bitmap, shape.direction);
    // The page is shown at its arrival panel's zoom from the first frame of the turn: decoded for
    // it now, the turn draws its pixels as they are, and no sharper decode follows it. A pair
    // comes fitted and is made sharp once at rest: two pages whole, joined and zoomed on each of
    // the workers about the page shown would pass the memory bound on a large screen.
    if (partner) return prepared;
    const PageImage &fitted = prepared.image;
    PageDecodeRequest zoomed = request;
    zoomed.zoom = ArrivalZoom(prepared, shape.arrival, request);
    // The part the panels were found on, however a finer decode looks.
    zoomed.cropBox = fitted.crop;
    if (zoomed.zoom <= 0.0f || PageBitmapSize(fitted.size, fitted.ownSize, zoomed.zoom,
                                              request.devicePixelRatio) == fitted.bitmap.size()) {
        return prepared;
    }
    PageImage sharp;
    if (DecodeShaped(*archive, page, zoomed, shape, sharp, search, partner, nullptr) ==
        PageReadStatus::Read) {
        prepared.image = std::move(sharp);
    }
    return prepared;
}

// The pages about the page shown are read through the book's shared stream, where it has one.
PagePreparer::PagePreparer(QObject *parent) : QObject(parent), m_worker(OpenSharedArchive) {}

void PagePreparer::prepare(std::shared_ptr<const BookFile> book, const BookPage &page,
                           const PreparedFor &key, const PageDecodeRequest &request,
                           const BookPage *partner) {
    if (m_wanted == key) return;  // held, known, or under way already
    m_wanted = key;
    if (m_page && m_page->first != key) m_page.reset();
    std::erase_if(m_notImages, [&](const auto &known) { return !SameDecode(known.first, key); });
    if (m_notImages.empty()) m_chain = {};
    if (holdsPage(key) || knowsNotImage(key)) return;
    if (m_chain.pages >= kMaxChainedNotImages || m_chain.wasted >= kPageSearchBudgetBytes) {
        return;  // the chain of pages that are no image has gone far enough
    }
    Job job{std::move(book), page, key, request, std::nullopt};
    if (partner) job.partner = *partner;
    if (m_running) {
        m_next = job;
    } else {
        start(job);
    }
}

void PagePreparer::start(const Job &job) {
    m_running = true;
    m_runningFor = job.key;
    m_worker.run(job.book, [this, job](const ArchiveWorker::ArchiveAccess &archive) {
        const BookPage *partner = job.partner ? &*job.partner : nullptr;
        PreparedPage page = PreparePage(archive(), job.page, job.request, job.key, partner);
        const std::lock_guard lock(m_mutex);
        m_result = std::move(page);
        m_resultReady.notify_one();
        QMetaObject::invokeMethod(this, "finished", Qt::QueuedConnection);
    });
}

void PagePreparer::finished() {
    if (takeInResult()) emit prepared();
}

void PagePreparer::finishFor(const PreparedFor &key) {
    if (!m_running || m_runningFor != key || m_wanted != key) return;
    {
        std::unique_lock lock(m_mutex);
        m_resultReady.wait(lock, [this] { return m_result.has_value(); });
    }
    takeInResult();
}

bool PagePreparer::takeInResult() {
    if (!m_running) return false;
    std::optional<PreparedPage> done;
    {
        const std::lock_guard lock(m_mutex);
        done.swap(m_result);
    }
    // A result waited for is taken in before its queued call comes, which then finds none.
    if (!done) return false;
    m_running = false;
    PreparedPage result = std::move(*done);
    const PreparedFor key = m_runningFor;
    bool wanted = false;
    if (m_wanted == key && result.status != PageReadStatus::Missing) {
        if (IsNotImage(result.status)) {
            m_notImages.emplace_back(key, result.status);
            ++m_chain.pages;
            m_chain.wasted += result.wasted;
        } else {
            m_chain = {};
            m_page.emplace(key, std::move(result));
        }
        wanted = true;
    }
    if (m_next) {
        const Job next = *m_next;
        m_next.reset();
        start(next);
    }
    return wanted;
}

std::optional<PreparedPage> PagePreparer::take(const PreparedFor &key) {
    if (const std::optional<PageReadStatus> reason = notImageReason(key)) {
        PreparedPage notImage;
        notImage.status = *reason;
        return notImage;
    }
    if (!m_page || m_page->first != key) {
        m_page.reset();  // made for a page that is no longer ahead, or for another decode
        return std::nullopt;
    }
    PreparedPage page = std::move(m_page->second);
    m_page.reset();
    m_wanted.reset();
    return page;
}

void PagePreparer::clear() {
    m_wanted.reset();
    m_next.reset();
    m_page.reset();
    m_notImages.clear();
    m_chain = {};
}

void PagePreparer::dropOtherDecodes(const PreparedFor &key) {
    if (m_page && !SameDecode(m_page->first, key)) m_page.reset();
}

std::optional<PageReadStatus> PagePreparer::notImageReason(const PreparedFor &key) const {
    const auto known = std::find_if(m_notImages.begin(), m_notImages.end(),
                                    [&](const auto &notImage) { return notImage.first == key; });
    if (known == m_notImages.end()) return std::nullopt;
    return known->second;
}
