#pragma once
// Finds how much of a page's border is margin: flat paper of one colour (white, black or any
// other, within the panel finder's tolerance of grain and compression noise) with nothing drawn
// on it. The page is reduced and its background found as the panel finder does (MakePanelMask);
// the kept part is the box around every piece of drawing but specks, grown by one working pixel
// so that no faint edge of the drawing is cut. A page is left whole when less than
// kMinCropShare of it would go, when its border shows no flat colour (art to every edge), or
// when nothing is drawn on it.
//
// Headless and without state: may run on any thread.

#include <QImage>
#include <QRect>
#include <QSize>

inline constexpr double kMinCropShare = 0.05;

// The part of `bitmap`, a decode of a page whose own size is `own`, to keep: in the page's own
// pixels, the whole of them when the page is left whole.
QRect FindMarginCrop(const QImage &bitmap, QSize own);

// The pixels of `bitmap`, a decode of a page whose own size is `own`, that show `part` of it,
// rounded outwards.
QRect MarginCropRegion(QRect part, QSize own, QSize bitmap);

// The bitmap of a whole page of `own` size in which `part` has `pixels`: never above `maxPixels`
// in all when given (a drawn page, which has no pixels of its own), else above the own size.
QSize MarginCropCover(QRect part, QSize pixels, QSize own, long long maxPixels = 0);
