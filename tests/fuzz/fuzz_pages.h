#pragma once
// What every book fuzzer does with the book it opened: lists its pages and decodes each, as one
// search for a page would.

#include <QtGlobal>
#include <cstddef>

#include "page_decoder.h"
#include "page_list.h"

// The image decoders report damaged data as warnings; printing them would only slow the search.
inline void DropFuzzMessage(QtMsgType, const QMessageLogContext &, const QString &) {}

// The input's length picks the orientation and the fit mode, so every path is reached.
inline void DecodeEveryPage(Archive &archive, size_t inputSize) {
    const int orient = int(inputSize % 4) + 1;
    const bool fitScreen = (inputSize / 4) % 2 == 0;
    PageDecodeState state;
    PageSearch search;
    for (const BookPage &page : ReadPageList(archive)) {
        PageImage image;
        DecodeBookPage(archive, page, {orient, fitScreen}, state, image, &search);
    }
}
