/*
 * Keeps the reading position in one open book and gets the page there, from work done ahead where
 * it can. A turn moves within a halved page or steps to another index, and lookAtPage then either
 * shows the page through find or just measures it through pass. Both leave behind whether the page
 * was halved or paired, which decides where the next turn starts. After a page is shown,
 * prepareAhead gives its neighbours to the preparers. Prepared and held pages are matched by a
 * PreparedFor key, so a change of book, setting or screen makes the old ones stop matching.
 */
#include "book.h"

#include <algorithm>
#include <cstring>

#include "book_directions.h"
#include "fit_geometry.h"
#include "host_paths.h"
#include "page_data.h"
#include "page_list.h"
#include "page_pair.h"
#include "pref_data.h"
#include "reader_settings.h"
#include "viewing_state.h"

// The panel finder is kept out of m_preparers, so a search for a shown page's panels takes no
// worker from the neighbours, and dofileEnd does not clear it.
Book::Book(BookOwner &owner, QObject *parent)
    : QObject(parent), m_owner(owner), m_panelFinder(new PagePreparer(this)) {
    for (PagePreparer *&preparer : m_preparers) {
        preparer = new PagePreparer(this);
        // A page found to be no image is passed over: the one after it is prepared next.
        connect(preparer, &PagePreparer::prepared, this, [this] { prepareAhead(); });
    }
    m_panelFinder->setObjectName("panelFinder");
    connect(m_panelFinder, &PagePreparer::prepared, this, &Book::holdFoundPanels);
}

Book::~Book() = default;

// The page list and position stay as they were. Without an archive, lookAtPage, findPanels and
// prepareAhead return at once.
void Book::close() {
    zipfile.reset();
    m_file.reset();
    for (std::optional<Page> &held : m_held) held.reset();
}

void Book::setFile(const QString &path) {
    _currentpos = 0;
    m_currentPaired = false;
    close();
    // The serial goes into each key made from here on, so page 0 of the last book cannot pass for
    // page 0 of this one.
    ++m_bookSerial;
    for (PagePreparer *preparer : m_preparers) preparer->clear();
    m_panelFinder->clear();
    startSearch();
    // A path that does not fit the buffer with its terminating zero opens no book, and stores
    // its reading position under no name.
    std::memset(_filenamebuf, 0, sizeof _filenamebuf);
    const bool fits = CopyPathToBuffer(path, _filenamebuf);
    m_file = fits ? OpenBookFile(path) : nullptr;
    zipfile = m_file ? OpenSharedArchive(*m_file) : nullptr;
    m_direction = BookDirection(_filenamebuf);
    PageSequence sequence =
        zipfile ? ReadPageSequence(*zipfile, ChosenPageOrder()) : PageSequence();
    filenamelist = std::move(sequence.pages);
    m_storedIndex = std::move(sequence.storedIndex);
}

// A negative page becomes 0. A page past the end is kept as it is, and lookAtPage then reports the
// end of the book.
void Book::setPage(int page) {
    _currentpos = page < 0 ? 0u : uint32_t(page);
    m_half = PageHalf::First;
    m_currentPaired = false;
}

// Undoes storedIndex: with a stored index of {2, 0, 1}, a saved 0 is found at position 1, so page
// 1 is opened. A number that is not in the table is taken as the page itself.
void Book::setSavedPage(int stored) {
    const auto found = std::find(m_storedIndex.begin(), m_storedIndex.end(), uint32_t(stored));
    if (stored < 0 || found == m_storedIndex.end()) {
        setPage(stored);
    } else {
        setPage(int(found - m_storedIndex.begin()));
    }
}

// An empty table means that pages are stored under their own position in the list.
int32_t Book::storedIndex(uint32_t page) const {
    return int32_t(m_storedIndex.empty() ? page : m_storedIndex[page]);
}

// Result 1 tells the caller that this index is no image and to try the next one; 0 means the page
// can stand as the current one. A Pass visit leaves `page` empty and prepares nothing ahead.
LookedPage Book::lookAtPage(PageVisit visit) {
    if (!zipfile) return {};
    if (_currentpos >= filenamelist.size()) {
        dofileEnd();
        return {};
    }
    const PreparedFor key = preparedFor(_currentpos);
    LookedPage looked;
    // Has to run before the pair's page is stored below, because find and pass are what set
    // m_currentPaired for this page.
    const PageReadStatus status =
        visit == PageVisit::Pass ? pass(_currentpos, key) : find(_currentpos, key, looked.page);
    if (status == PageReadStatus::Missing) {
        dofileEnd();
        return {};
    }
    if (IsNotImage(status)) return {1, std::nullopt};
    // A pair stores its first page, however it was come to.
    if (m_currentPaired) SetPageData(_filenamebuf, storedIndex(firstShown()));
    if (visit == PageVisit::Show) schedulePrepareAhead();
    looked.result = 0;
    return looked;
}

LookedPage Book::stepForward(PageVisit visit) {
    m_half = PageHalf::First;
    // Read before m_currentPaired is cleared, since shownEdge depends on it. With pages 4 and 5
    // shown together, the step starts from 5 and tries 6 first.
    _currentpos = shownEdge(true);  // past the page shown beside the current one
    m_currentPaired = false;
    LookedPage looked{1, std::nullopt};
    while (looked.result == 1) {
        ++_currentpos;
        if (_currentpos >= filenamelist.size()) {
            dofileEnd();
            SetPageData(_filenamebuf, kPageFinished);
            return {};
        }
        // Stored before the page is looked at, so passed-over indexes are stored too; lookAtPage
        // may then replace the number with that of a pair's first page.
        SetPageData(_filenamebuf, storedIndex(_currentpos));
        looked = lookAtPage(visit);
    }
    return looked;
}

LookedPage Book::stepBackward(PageVisit visit) {
    // Coming from behind, a wide page is entered at its second half.
    m_half = PageHalf::Second;
    _currentpos = shownEdge(false);
    m_currentPaired = false;
    LookedPage looked;
    do {
        // Noted before the decrement, which wraps 0 to 4294967295. That value is left in place:
        // the next step forward adds 1 and lands on page 0 again. Nothing is stored on this way
        // out.
        const bool wasFirst = _currentpos == 0;
        --_currentpos;  // from the first page to a value that is never a page index
        if (wasFirst) {
            dofileEnd();
            return {};
        }
        SetPageData(_filenamebuf, storedIndex(_currentpos));
        looked = lookAtPage(visit);
    } while (looked.result == 1);
    return looked;
}

// With page 3 cut in two and its first half shown, a forward turn shows the second half of 3, and
// the next one goes to page 4. The direction is recorded first because the keys made during the
// look use it.
LookedPage Book::turn(bool forward, PageVisit visit) {
    m_readingForward = forward;
    // The two halves of a page are one page index: nothing more is stored.
    if (turnsWithinPage(forward)) {
        m_half = forward ? PageHalf::Second : PageHalf::First;
        return lookAtPage(visit);
    }
    return forward ? stepForward(visit) : stepBackward(visit);
}

LookedPage Book::showTurned(bool forward) {
    LookedPage looked = lookAtPage(PageVisit::Show);
    return looked.result == 1 ? turn(forward, PageVisit::Show) : looked;
}

// Reached at either end of the book and also when the archive has no member at a listed position.
void Book::dofileEnd() {
    for (PagePreparer *preparer : m_preparers) preparer->clear();
    m_owner.bookFileEnd();
}

// Tries a preparer's result, then a page some holder shows, and decodes on the calling thread when
// neither has it. `found` stays empty unless the status is Read.
PageReadStatus Book::find(uint32_t page, const PreparedFor &key, std::optional<Page> &found) {
    PageReadStatus status;
    for (PagePreparer *worker : m_preparers) {
        // All workers are dealt with before preparerFor asks, so that a page a worker was still
        // busy with can be taken below instead of being decoded twice.
        worker->dropOtherDecodes(key);
        worker->finishFor(key);
    }
    PagePreparer *preparer = preparerFor(key);
    if (std::optional<PreparedPage> prepared = preparer ? preparer->take(key) : std::nullopt) {
        status = prepared->status;
        if (status == PageReadStatus::Read) {
            found = Page{std::move(prepared->image), key, std::move(prepared->panels)};
        }
    } else if (const Page *held = heldFor(key)) {
        status = PageReadStatus::Read;
        found = *held;
    } else {
        PageImage image;
        PageDecodeState unnoted;  // noted below, as for every other source
        // The panels are found on a worker once the page is shown.
        const BookPage *partner = partnerFor(key);
        status = partner ? DecodePair(*zipfile, filenamelist[page], *partner, key, decodeRequest(),
                                      image, nullptr, &m_search)
                         : DecodeBookPage(*zipfile, filenamelist[page], decodeRequest(), unnoted,
                                          image, &m_search);
        if (status == PageReadStatus::Read) {
            CutHalf(image, key.half, key.direction, decodeRequest());
            found = Page{std::move(image), key, std::nullopt};
        }
    }
    // turnsWithinPage and shownEdge work from these two flags, so they must describe the page just
    // found, whichever source it came from.
    if (found) {
        notePageSize(found->image.ownSize);
        m_currentHalved = found->image.halved;
        m_currentPaired = found->image.paired;
    }
    return status;
}

// Settles the page without decoding it here: first a preparer's verdict that it is no image, then
// the size of a held or prepared bitmap, and last a probe of the member.
PageReadStatus Book::pass(uint32_t page, const PreparedFor &key) {
    const PagePreparer *preparer = preparerFor(key);
    if (const auto reason = preparer ? preparer->notImageReason(key) : std::nullopt) return *reason;
    const PageImage *known = preparer ? preparer->peek(key) : nullptr;
    if (const Page *held = heldFor(key)) known = &held->image;
    if (known) {
        notePageSize(known->ownSize);
        m_currentHalved = known->halved;
        m_currentPaired = known->paired;
        return PageReadStatus::Read;
    }
    CGSize ownSize;
    const PageReadStatus status =
        ProbeBookPage(*zipfile, filenamelist[page], decodeRequest(), ownSize, &m_search);
    if (status == PageReadStatus::Read) {
        // The page's size as a decode would show it: a half when it is cut, a pair when joined.
        m_currentHalved = CutsHalf(ownSize, key.half);
        // A 2000 x 1400 page that is cut is noted as 1000 x 1400, as find would note it. This
        // comes before the partner is probed, which is measured against the size shown.
        if (m_currentHalved) ownSize.width /= 2.0f;
        const BookPage *partner = partnerFor(key);
        const std::optional<CGSize> beside =
            partner ? ProbePartner(*zipfile, *partner, ownSize, decodeRequest(), &m_search)
                    : std::nullopt;
        m_currentPaired = beside.has_value();
        notePageSize(beside ? PairOwnSize(ownSize, *beside) : ownSize);
    }
    return status;
}

void Book::notePageSize(CGSize ownSize) {
    PageDecodeState state{_imagesize, toResize};
    NotePageSize(ownSize, prefData.fitScreen == 1, state);
    _imagesize = state.imagesize;
    toResize = state.toResize;
}

// The pointer leads into m_held, so it holds good until that holder gets another page or the book
// is closed.
const Page *Book::heldFor(const PreparedFor &key) const {
    // A held page is shown again whichever way a turn comes to it: it was left at the panel a
    // turn back arrives at, and its bitmap was made sharp there.
    PreparedFor wanted = key;
    for (const std::optional<Page> &held : m_held) {
        if (!held) continue;
        wanted.arrival = held->preparedFor.arrival;
        if (held->preparedFor == wanted || pairHolds(*held, wanted)) return &*held;
    }
    return nullptr;
}

// A pair is held under one page's key but shows two: held for page 4 with 5 beside it, it also
// answers for 5. The rest of the key must still match.
bool Book::pairHolds(const Page &held, const PreparedFor &key) const {
    if (!held.image.paired) return false;
    PreparedFor partner = held.preparedFor;
    partner.page = PairPartner(partner.page, uint32_t(filenamelist.size())).value_or(partner.page);
    return partner == key;
}

void Book::hold(int holder, const Page &page) {
    m_held[holder] = page;
}

// Just the bitmap changes. The key stays, so heldFor still finds the page, and panels already
// found are kept.
void Book::holdSharper(int holder, const QImage &bitmap) {
    if (m_held[holder]) m_held[holder]->image.bitmap = bitmap;
}

void Book::findPanels(int holder) {
    const std::optional<Page> &held = m_held[holder];
    if (!zipfile || !held || held->panels) return;
    // One holder is remembered at a time: a later call moves the result to its own holder.
    m_panelHolder = holder;
    PreparedFor key = held->preparedFor;
    key.panels = true;
    m_panelFinder->prepare(m_file, filenamelist[key.page], key, decodeRequest(), partnerFor(key));
}

void Book::holdFoundPanels() {
    std::optional<Page> &held = m_held[m_panelHolder];
    if (!held) return;
    // The key is built from what the holder shows now, not from what was asked, so panels found
    // for a page since replaced are not taken for the new one.
    PreparedFor key = held->preparedFor;
    key.panels = true;
    std::optional<PreparedPage> found = m_panelFinder->take(key);
    if (!found || !found->panels) return;
    held->panels = std::move(found->panels);
    held->preparedFor = key;  // the page as panel view prepares it
    emit panelsFound(m_panelHolder);
}

// Just the current page can be asked for by half; another index gets a key for the whole page.
PreparedFor Book::preparedFor(uint32_t page) const {
    const bool current = page == _currentpos && splitsWidePages();
    return preparedFor(page, current ? m_half : PageHalf::Whole, m_readingForward);
}

// Pairing needs a landscape screen and splitWidePages a portrait one, so the two are not in force
// together.
bool Book::pairsPages() const {
    return readerSettings.twoPages && !IsPortrait(m_owner.pageTarget().orient);
}

// The outermost page shown on the side of the turn. With 4 and 5 on screen, forward gives 5 and
// back gives 4, whichever of them is current.
uint32_t Book::shownEdge(bool forward) const {
    const std::optional<uint32_t> partner =
        m_currentPaired ? PairPartner(_currentpos, uint32_t(filenamelist.size())) : std::nullopt;
    return partner && (*partner > _currentpos) == forward ? *partner : _currentpos;
}

// The pointer leads into filenamelist, which setFile replaces.
const BookPage *Book::partnerFor(const PreparedFor &key) const {
    if (!key.paired) return nullptr;
    const std::optional<uint32_t> partner = PairPartner(key.page, uint32_t(filenamelist.size()));
    return partner ? &filenamelist[*partner] : nullptr;
}

bool Book::splitsWidePages() const {
    return readerSettings.splitWidePages && IsPortrait(m_owner.pageTarget().orient);
}

PageHalf Book::arrivalHalf(bool forward) const {
    if (!splitsWidePages()) return PageHalf::Whole;
    return forward ? PageHalf::First : PageHalf::Second;
}

bool Book::turnsWithinPage(bool forward) const {
    // The position can lie outside the list after a turn past either end, while m_currentHalved
    // still describes the last page; the bounds check keeps such a turn from staying within a
    // page.
    return splitsWidePages() && m_currentHalved && _currentpos < filenamelist.size() &&
           m_half == (forward ? PageHalf::First : PageHalf::Second);
}

PreparedFor Book::preparedFor(uint32_t page, PageHalf half, bool forward) const {
    const PageDecodeRequest target = m_owner.pageTarget();
    PreparedFor key{m_bookSerial, page, target.orient, prefData.fitScreen == 1,
                    target.devicePixelRatio};
    key.panels = readerSettings.panelByPanel;
    // The direction enters the key for panel view alone. Otherwise one prepared page serves a turn
    // either way.
    if (key.panels) key.arrival = forward ? PanelArrival::First : PanelArrival::Last;
    key.direction = m_direction;
    key.half = half;
    key.crop = readerSettings.cropMargins;
    key.screen = target.screen;
    key.paired = pairsPages();
    return key;
}

PageDecodeRequest Book::decodeRequest() const {
    PageDecodeRequest request = m_owner.pageTarget();
    request.fitScreen = prefData.fitScreen == 1;
    // preparedFor puts no zoom in its key, so the owner's zoom must not shape what is decoded
    // under it.
    request.zoom = 0.0f;
    request.cropMargins = readerSettings.cropMargins;
    return request;
}

void Book::schedulePrepareAhead() {
    // Several pages shown before the event loop runs again lead to one queued call, which then
    // works from the position finally reached.
    if (m_aheadScheduled) return;
    m_aheadScheduled = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_aheadScheduled = false;
            prepareAhead();
        },
        Qt::QueuedConnection);
}

std::optional<PreparedFor> Book::neighbour(bool forward) const {
    if (turnsWithinPage(forward))
        return preparedFor(_currentpos, forward ? PageHalf::Second : PageHalf::First, forward);
    // Stepping back from the first page wraps to a value that is never a page index, as it does
    // for a turn.
    const PageHalf half = arrivalHalf(forward);
    uint32_t page = shownEdge(forward);
    do {
        // Adding 4294967295 to an unsigned page subtracts one: 5 becomes 4, and 0 becomes
        // 4294967295, which fails the range check and ends the search.
        page += forward ? 1u : uint32_t(-1);
    } while (page < filenamelist.size() && knowsNotImage(preparedFor(page, half, forward)));
    if (page >= filenamelist.size()) return std::nullopt;
    return preparedFor(page, half, forward);
}

// Also runs after each result from a preparer: a neighbour now known to be no image is skipped by
// neighbour(), so the page beyond it is asked for next.
void Book::prepareAhead() {
    if (IsViewingComic == 0 || !zipfile) return;
    // The reading direction first; a page a holder shows needs no worker.
    std::vector<PreparedFor> wanted;
    for (bool forward : {m_readingForward, !m_readingForward}) {
        const std::optional<PreparedFor> key = neighbour(forward);
        if (key && !heldFor(*key)) wanted.push_back(*key);
    }
    auto wants = [&](const PagePreparer *preparer) {
        return std::any_of(wanted.begin(), wanted.end(),
                           [&](const PreparedFor &key) { return preparer->wants(key); });
    };
    for (const PreparedFor &key : wanted) {
        if (std::any_of(std::begin(m_preparers), std::end(m_preparers),
                        [&](const PagePreparer *preparer) { return preparer->wants(key); })) {
            continue;
        }
        for (PagePreparer *preparer : m_preparers) {
            // A preparer with a page that is still wanted is left alone; the key goes to the first
            // one whose work no longer matters. If there is none, the key waits for a later call.
            if (wants(preparer)) continue;
            preparer->prepare(m_file, filenamelist[key.page], key, decodeRequest(),
                              partnerFor(key));
            break;
        }
    }
}

// Matches a prepared page as well as a verdict that there is no image, so holdsPrepared and
// knowsNotImage ask the preparer again which of the two it has.
PagePreparer *Book::preparerFor(const PreparedFor &key) const {
    for (PagePreparer *preparer : m_preparers) {
        if (preparer->holdsPage(key) || preparer->knowsNotImage(key)) return preparer;
    }
    return nullptr;
}

bool Book::holdsPrepared(const PreparedFor &key) const {
    const PagePreparer *preparer = preparerFor(key);
    return preparer && preparer->holdsPage(key);
}

bool Book::knowsNotImage(const PreparedFor &key) const {
    const PagePreparer *preparer = preparerFor(key);
    return preparer && preparer->knowsNotImage(key);
}

bool Book::holdsAnythingPrepared() const {
    return std::any_of(std::begin(m_preparers), std::end(m_preparers),
                       [](const PagePreparer *preparer) { return preparer->holdsAnything(); });
}

bool Book::isPreparing() const {
    return std::any_of(std::begin(m_preparers), std::end(m_preparers),
                       [](const PagePreparer *preparer) { return preparer->isBusy(); });
}
