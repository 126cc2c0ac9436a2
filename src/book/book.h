#pragma once
// The open book: its archive, its pages in order, the current page and the steps through the
// book, each step stored as the book's reading position; the end of the book goes to the owner.
// Also the one place a page's pixels come from: the page prepared ahead on a worker, a page
// the owner holds on screen or just off it, or else a decode of the page there and then. While
// a book is read, the pages a turn either way will show are prepared ahead.

#include <QObject>
#include <QString>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "archive.h"
#include "book_path.h"
#include "page_decoder.h"
#include "page_preparer.h"

// What the book needs from whoever shows it.
class BookOwner {
public:
    virtual ~BookOwner() = default;
    // Past the last page, before the first, or the home corner.
    virtual void bookFileEnd() = 0;
    // The screen pages are decoded for now: orientation, page area and device pixel ratio.
    virtual PageDecodeRequest pageTarget() const = 0;
};

// A page found to be shown: its pixels and sizes, what it was decoded for, and its panels once
// found (panel view finds them on a worker: prepared ahead with the page, or after it came).
struct Page {
    PageImage image;
    PreparedFor preparedFor;
    std::optional<PagePanels> panels;
};

// How a step looks at the page it comes to: finding its pixels to show it, or only finding out
// whether it is an image, for a page that a turn passes on its way to another.
enum class PageVisit : uint8_t { Show, Pass };

// A look at the current page: `result` 0 an image (`page` holds it when it is to be shown),
// 1 not an image, -1 nothing to show (no book; or past the end or gone, and the book ended).
struct LookedPage {
    int result = -1;
    std::optional<Page> page;
};

class Book : public QObject {
    Q_OBJECT
public:
    // The owner holds pages in this many places (its scrollers), numbered from 0.
    static constexpr int kHolders = 2;

    explicit Book(BookOwner &owner, QObject *parent = nullptr);
    ~Book() override;

    // Opens the book at a logical path and starts at its first page; a file that is no
    // archive opens as a book without pages.
    void setFile(const QString &path);
    // A negative page starts at the first one; a page past the end ends the book when shown.
    void setPage(int page);
    // The same for a stored reading position, which counts pages in code-value order: it starts
    // at the same image whichever order the pages are read in.
    void setSavedPage(int stored);
    LookedPage lookAtPage(PageVisit visit);
    // Steps forwards or backwards to the next page that is an image, storing every index
    // passed; past either end the book ends (forwards storing it as finished).
    LookedPage stepForward(PageVisit visit);
    LookedPage stepBackward(PageVisit visit);
    // A page turn: a step that also sets the direction pages are prepared ahead in. A turn that
    // passes moves the index and stores it at once; the page it comes to is found once shown.
    LookedPage turn(bool forward, PageVisit visit);
    // Starts a new search for a page (a turn, or a burst of turns handled together): the steps
    // until the next start share one PageSearch budget. Opening a book starts one too.
    void startSearch() { m_search = PageSearch(); }
    // Shows the page a turn that passed came to: when its pixels do not decode after all, the
    // turn goes on to the next image, as a turn that showed would have.
    LookedPage showTurned(bool forward);
    void dofileEnd();

    // The page source: the page prepared ahead, a page held, or a decode. The page size is
    // noted here for every page that is shown or passed.
    PageReadStatus find(uint32_t page, const PreparedFor &key, std::optional<Page> &found);
    // The owner's holder `holder` now shows `page`; `bitmap` a sharper copy of what it shows.
    void hold(int holder, const Page &page);
    void holdSharper(int holder, const QImage &bitmap);
    // Finds the panels of the page `holder` shows, which came without them, on a worker;
    // panelsFound once they are held with it.
    void findPanels(int holder);
    const Page *held(int holder) const { return m_held[holder] ? &*m_held[holder] : nullptr; }
    // Asks the workers for the pages a turn either way will show (but a page held), once the
    // events at hand are handled (the book is then shown, or not).
    void schedulePrepareAhead();

    bool isOpen() const { return zipfile != nullptr; }
    // The book's reading direction, chosen when it was opened.
    ReadingDirection direction() const { return m_direction; }
    uint32_t currentPosition() const { return _currentpos; }
    // The first and the last page shown, in page order: the current page, and the page beside it
    // while two pages are shown side by side.
    uint32_t firstShown() const { return shownEdge(false); }
    uint32_t lastShown() const { return shownEdge(true); }
    // The page decoded beside the one `key` asks for, when it asks for two side by side.
    const BookPage *partnerFor(const PreparedFor &key) const;
    int pageCount() const { return int(filenamelist.size()); }
    const BookPage &page(uint32_t index) const { return filenamelist.at(index); }
    // The book's file, held open while the book is, for the workers that read it.
    const std::shared_ptr<const BookFile> &file() const { return m_file; }
    // What the page at `page` is decoded for now, come to by a turn in the last turn's direction:
    // the current page at the half it is looked at.
    PreparedFor preparedFor(uint32_t page) const;
    // In panel view, a page a turn in `forward` comes to is decoded for its arrival panel.
    PreparedFor preparedFor(uint32_t page, PageHalf half, bool forward) const;
    PageDecodeRequest decodeRequest() const;
    // Whether the last page shown or passed differs in size from the one before, outside the
    // fit-to-screen mode.
    bool pageSizeChanged() const { return toResize; }
    // What the workers hold or know for `key`, and whether one is at work.
    bool holdsPrepared(const PreparedFor &key) const;
    bool knowsNotImage(const PreparedFor &key) const;
    bool holdsAnythingPrepared() const;
    bool isPreparing() const;

signals:
    void panelsFound(int holder);

private:
    void holdFoundPanels();
    PageReadStatus pass(uint32_t page, const PreparedFor &key);
    const Page *heldFor(const PreparedFor &key) const;
    // Whether `held` is two pages side by side, the page beside the one it was asked for being
    // the page `key` asks for: the same pair, come to from its other page.
    bool pairHolds(const Page &held, const PreparedFor &key) const;
    void notePageSize(CGSize ownSize);
    void prepareAhead();
    // What is stored for the page at `page`: its index in code-value order.
    int32_t storedIndex(uint32_t page) const;
    // Whether pages wider than tall are shown half by half now: the switch, on an upright screen.
    bool splitsWidePages() const;
    // Whether pages are shown two side by side now: the switch, on a screen turned sideways.
    bool pairsPages() const;
    // The page shown farthest in `forward`: the current page, or the page shown beside it.
    uint32_t shownEdge(bool forward) const;
    // The half a turn in `forward` comes to a page at.
    PageHalf arrivalHalf(bool forward) const;
    // Whether a turn in `forward` goes on to the other half of the page looked at.
    bool turnsWithinPage(bool forward) const;
    // What a turn in `forward` comes to: the other half of the page looked at, else the next page
    // in that direction that is not known to be no image.
    std::optional<PreparedFor> neighbour(bool forward) const;
    // The worker that holds or knows `key`, or nullptr.
    PagePreparer *preparerFor(const PreparedFor &key) const;
    void close();

    BookOwner &m_owner;
    std::shared_ptr<const BookFile> m_file;
    std::unique_ptr<Archive> zipfile;
    std::vector<BookPage> filenamelist;
    std::vector<uint32_t> m_storedIndex;  // by page, when the pages are not in code-value order
    uint32_t _currentpos = 0;
    char _filenamebuf[kBookPathSize] = {};
    CGSize _imagesize;
    bool toResize = false;
    // By holder: the page it shows. The holder that went off screen holds the page before the
    // last turn, so a turn back to it needs no decode.
    std::optional<Page> m_held[kHolders];

    // Two workers, one for the page after and one for the page before, in either order.
    PagePreparer *m_preparers[2];
    // Decodes a page shown without its panels again, to find them.
    PagePreparer *m_panelFinder;
    int m_panelHolder = 0;         // the holder whose page it works for
    uint64_t m_bookSerial = 0;     // counts the books opened
    bool m_readingForward = true;  // the direction of the last turn
    ReadingDirection m_direction = ReadingDirection::RightToLeft;
    // The half of the current page looked at, while pages are split, and whether it is halved.
    PageHalf m_half = PageHalf::First;
    bool m_currentHalved = false;
    bool m_currentPaired = false;  // the current page is shown beside its partner
    bool m_aheadScheduled = false;
    PageSearch m_search;  // what the search under way has spent on members that did not decode
};
