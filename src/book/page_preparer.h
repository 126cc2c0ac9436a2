#pragma once
// Reads and decodes one page on a worker thread: the page ahead of a page turn, so that the turn
// only swaps in a ready bitmap, or the page on screen again for the zoom it came to rest at. It
// holds at most one decoded page (and the indices of pages found to be no image), each for
// exactly the decode it was made for: the caller asks for what it needs and anything made for
// another book, page, orientation, fit or zoom is dropped, never handed out.
// Everything but the decode itself stays on the thread that owns the preparer.

#include <QObject>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "archive_worker.h"
#include "page_decoder.h"
#include "page_list.h"
#include "panel_cursor.h"
#include "reading_direction.h"

// The half of a page a turn shows while pages wider than tall are split, in reading order: a
// page that turns out not to be wider than tall is shown whole for either.
enum class PageHalf : uint8_t { Whole, First, Second };

// The panel a page comes showing in panel view, whose zoom its bitmap is decoded for: its first
// for a turn forwards, its last for a turn back; None for a page decoded fitted.
enum class PanelArrival : uint8_t { None, First, Last };

// What a page is prepared for. `book` counts the books opened, so that a book opened again is
// another book: its file may have changed.
struct PreparedFor {
    uint64_t book = 0;
    uint32_t page = 0;
    int orient = 1;
    bool fitScreen = false;
    double pixelRatio = 1.0;  // a window moved to a screen of another density wants other pixels
    float zoom = 0.0f;        // the zoom the page is shown at; 0 for the zoom that fits it
    bool panels = false;      // its panels are found too, for panel view
    PanelArrival arrival = PanelArrival::None;
    ReadingDirection direction = ReadingDirection::RightToLeft;  // the order of its panels
    PageHalf half = PageHalf::Whole;
    bool crop = false;             // its margins are cropped
    CGSize screen = kPhoneScreen;  // the screen the fit rules and the page area come from
    bool paired = false;           // shown beside its partner when the two pair (see page_pair.h)

    bool operator==(const PreparedFor &) const = default;
};

struct PreparedPage {
    PageReadStatus status = PageReadStatus::Missing;
    PageImage image;                   // set when Read
    std::optional<PagePanels> panels;  // found on the decoded bitmap when asked for
    qint64 wasted = 0;  // what the page cost a search when it is no image (see PageSearch)
};

// Pages found to be no image one after another that the preparer goes on past: such a chain
// ends here or where it has spent a search's budget, and the turns that come to the pages past
// it search for themselves. Each link costs the owner's thread a look over the chain.
inline constexpr int kMaxChainedNotImages = 64;

// The worker's whole job: reads and decodes one page of an archive open on its thread (nullptr:
// none, and the page is Missing), keeps the half of it `shape.half` asks for (CutHalf) and with
// `shape.panels` finds its panels on the bitmap, in `shape.direction`'s order; with
// `shape.arrival` too, the page is decoded again for the zoom its arrival panel is shown at. With
// a `partner` (the page shown beside it), joins the two when they pair (DecodePair).
PreparedPage PreparePage(Archive *archive, const BookPage &page, const PageDecodeRequest &request,
                         const PreparedFor &shape = {}, const BookPage *partner = nullptr);
// Whether `half` of a page of `ownSize` is cut from it: asked for, of a page wider than tall.
bool CutsHalf(CGSize ownSize, PageHalf half);
// Keeps `half` of the page when CutsHalf, in `direction`'s reading order: the bitmap and the own
// size become the half's, and its size the one the fit rules give such a page for `request`, so
// that fitted it fills the screen as a page does; the bitmap is scaled to the pixels the half
// covers so. False, leaving the page whole, otherwise.
bool CutHalf(PageImage &image, PageHalf half, ReadingDirection direction,
             const PageDecodeRequest &request);

class PagePreparer : public QObject {
    Q_OBJECT
public:
    // On destruction it waits for a page under way (which touches nothing but its own job).
    explicit PagePreparer(QObject *parent = nullptr);

    // Prepares `page` of `book` for `key`, dropping a held page made for anything else. One
    // page is decoded at a time: a request made while another is under way starts when that
    // one ends (and the older one is dropped then). A `partner` is decoded beside the page
    // (PreparePage).
    void prepare(std::shared_ptr<const BookFile> book, const BookPage &page, const PreparedFor &key,
                 const PageDecodeRequest &request, const BookPage *partner = nullptr);
    // What was prepared for exactly `key`, handed over once: a decoded page or a page that is
    // no image. Nothing for a page still under way, a Missing page or another key; a page held
    // for another key is dropped then, as the page wanted has moved on.
    std::optional<PreparedPage> take(const PreparedFor &key);
    // When the page under way is `key`'s, waits for it and takes it in as its end would be
    // (without the signal): started before a turn came to it, it is ready sooner than a decode
    // begun now.
    void finishFor(const PreparedFor &key);
    // Drops everything held and anything under way.
    void clear();
    // Drops a page held that was made for another book, orientation, fit or screen than `key`.
    void dropOtherDecodes(const PreparedFor &key);

    // Whether a decoded page is held for `key`.
    bool holdsPage(const PreparedFor &key) const { return m_page && m_page->first == key; }
    // The decoded page held for `key`, left held; null when there is none.
    const PageImage *peek(const PreparedFor &key) const {
        return holdsPage(key) ? &m_page->second.image : nullptr;
    }
    // Why `key`'s page was found to be no image; nothing when it was not.
    std::optional<PageReadStatus> notImageReason(const PreparedFor &key) const;
    bool knowsNotImage(const PreparedFor &key) const { return notImageReason(key).has_value(); }
    // Whether `key` is the last page asked for, and not dropped since.
    bool wants(const PreparedFor &key) const { return m_wanted == key; }
    bool holdsAnything() const { return m_page.has_value() || !m_notImages.empty(); }
    bool isBusy() const { return m_running; }

signals:
    // A page has been prepared for what was last asked for (also when it is no image).
    void prepared();

private:
    struct Job {
        std::shared_ptr<const BookFile> book;
        BookPage page;
        PreparedFor key;
        PageDecodeRequest request;
        std::optional<BookPage> partner;
    };
    void start(const Job &job);
    // Called on the owner's thread once the worker has handed a result back. Invoked by name,
    // so that the queued call is made and delivered wholly inside Qt: a call object of ours,
    // made on the worker and read on the owner's thread through Qt's uninstrumented queue,
    // would look like a race to ThreadSanitizer.
    Q_INVOKABLE void finished();
    // Takes in the worker's result, if it is still to be taken in; whether it is a page wanted.
    bool takeInResult();

    // The worker and the owner's thread meet only here: a job handed over to the worker, a
    // result handed back (then the owner is told by a queued call).
    std::mutex m_mutex;
    std::condition_variable m_resultReady;
    std::optional<PreparedPage> m_result;

    // The rest belongs to the owner's thread.
    bool m_running = false;
    PreparedFor m_runningFor;
    std::optional<PreparedFor> m_wanted;  // the last request; none once cleared
    std::optional<Job> m_next;            // the last request, waiting for the running one
    std::optional<std::pair<PreparedFor, PreparedPage>> m_page;
    std::vector<std::pair<PreparedFor, PageReadStatus>> m_notImages;  // and why each is none
    // The pages found to be no image since the last page that decoded, and what they spent.
    struct Chain {
        int pages = 0;
        qint64 wasted = 0;
    } m_chain;

    ArchiveWorker m_worker;  // last: it ends before what its jobs touch
};
