#pragma once
// A page's small picture for the page list, made by the page decoder with the bounds every page
// keeps (the size and signature checks, JPEG decoded at a DCT-reduced scale, the shared decode
// budget), fitted whole into a box.

#include <QImage>
#include <QSize>

#include "page_decoder.h"

// The box a row's picture fits in, in points: a portrait page fills its height.
inline constexpr CGSize kThumbnailBox{30.0f, 40.0f};

// The box in device pixels at `devicePixelRatio`.
QSize ThumbnailPixelBox(qreal devicePixelRatio);

// Reads and decodes `page` as a picture that fits `pixelBox` whole, keeping its proportions; on
// Read `out` holds it, otherwise the page is no image (or Missing: not in the archive).
PageReadStatus DecodePageThumbnail(Archive &archive, const BookPage &page, QSize pixelBox,
                                   QImage &out);
