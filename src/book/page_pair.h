#pragma once
// Two pages side by side, for a screen turned sideways. The pairs are fixed by the pages'
// indices, so that a page is always shown beside the same other page whichever way it is come
// to, and a position stored as the pair's first page reopens on that pair: the first page (the
// cover) is alone, then the second and the third make a pair, the fourth and the fifth, and so
// on. A page wider than tall (a spread) is shown alone, and so is its partner; so is a page
// whose partner is no image. The pair is joined on the worker that decodes the page, into one
// bitmap that is a page to everything after it.
//
// Headless and without state: may run on any thread.

#include <cstdint>
#include <optional>

#include "page_decoder.h"
#include "panel_cursor.h"
#include "reading_direction.h"

class Archive;
struct PreparedFor;

// The page shown beside page `page` of a book of `count` pages, if it has one.
std::optional<uint32_t> PairPartner(uint32_t page, uint32_t count);
// Whether the partner of page `page` comes after it: the partner of a page at an odd index.
inline bool PartnerFollows(uint32_t page) {
    return page % 2 == 1;
}
// Whether pages of these own sizes are shown side by side: neither is wider than tall.
bool PagesPair(CGSize earlier, CGSize later);
// The own size of two pages side by side: the shorter scaled to the taller's height.
CGSize PairOwnSize(CGSize earlier, CGSize later);

// `earlier` and `later` side by side in reading order (the earlier on the right, right to
// left), as one page: its own size PairOwnSize, its size the fit rules' for such a page for
// `request`, its bitmap the pixels it covers at the zoom it is shown at (fitted, unless one is
// asked for). With both pages' panels, the pair's are the earlier page's and then the later's.
struct JoinedPages {
    PageImage image;
    std::optional<PagePanels> panels;
};
JoinedPages JoinPages(const PageImage &earlier, const std::optional<PagePanels> &earlierPanels,
                      const PageImage &later, const std::optional<PagePanels> &laterPanels,
                      ReadingDirection direction, const PageDecodeRequest &request);

// Reads and decodes `page`, the page `shape` asks for, for `request`, with `partner` (the page
// shown beside it) joined to it when the two pair: their headers are read first, and each is
// then decoded for the pixels it covers in the pair, so that neither costs more than its share.
// With `panels`, a pair's panels are found on each page and joined; a page left alone (its
// partner wider than tall, or no image) is decoded as a page of its own, its panels left to the
// caller. What the page's decode answers.
PageReadStatus DecodePair(Archive &archive, const BookPage &page, const BookPage &partner,
                          const PreparedFor &shape, const PageDecodeRequest &request,
                          PageImage &image, std::optional<PagePanels> *panels, PageSearch *search);
// The own size of `partner`, the page shown beside a page of own size `ownSize`, from its header
// (ProbeBookPage), when the two pair.
std::optional<CGSize> ProbePartner(Archive &archive, const BookPage &partner, CGSize ownSize,
                                   const PageDecodeRequest &request, PageSearch *search);
