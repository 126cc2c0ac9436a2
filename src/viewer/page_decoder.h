#pragma once
// Reads one page of an open book, decodes it and, where the size rules ask, redraws it smaller
// or fitted to the screen.

#include <QImage>

#include "geometry.h"
#include "page_list.h"

enum class PageReadStatus {
    Decoded,   // `out` holds the page
    NotImage,  // not an image, above kMaxPageBytes, unreadable, or above kMaxPagePixels
    Missing,   // the member cannot be located: the book ends here
};

// The viewer's `_imagesize` and `toResize`, carried from one decode to the next.
struct PageDecodeState {
    CGSize imagesize;
    bool toResize = false;
};

struct PageImage {
    QImage image;          // owns its pixels
    signed char flag = 0;  // 1 when the image is a redraw at a new size, 0 when the decode itself
};

// Uncompressed pages above this many bytes are not read.
inline constexpr unsigned long kMaxPageBytes = 2097152;
// Images declaring more pixels than this are not decoded: a few hostile bytes must not make the
// decoder allocate gigabytes.
inline constexpr long long kMaxPagePixels = 64ll * 1024 * 1024;

// The size note after a decode of an image of `ownSize`: `toResize` from the change of size
// outside the fit-to-screen mode, where `imagesize` follows each page.
void NotePageSize(CGSize ownSize, bool fitScreen, PageDecodeState &state);

// Locates the page by its recorded position, reads it, decodes it and redraws it where the fit
// rules ask (fitScreen: fitted to the screen for orientation `orient`; otherwise only a page
// above the size limit, made smaller). `state` changes only on Decoded; `out` is set only then.
PageReadStatus DecodeBookPage(unzFile zipfile, const BookPage &page, int orient, bool fitScreen,
                              PageDecodeState &state, PageImage &out);
