#pragma once
// Pages with margins for tests and benchmarks: art (strokes over a mid-tone, no frame, so that
// it differs from paper of any colour) on flat paper, with the noise a scan or a lossy file
// puts in the margins.

#include <QColor>
#include <QImage>
#include <QRect>
#include <QSize>

enum class MarginNoise {
    None,
    Grain,   // every pixel of the page off by a few levels, as a scanner's
    Specks,  // a few dots of dust in the margins
    Jpeg,    // the page through a JPEG of middling quality: blocks and ringing
};

// A page of `size` whose art fills `art` (clipped to the page; empty: no art) on `paper`.
QImage DrawMarginPage(QSize size, QRect art, QColor paper, MarginNoise noise = MarginNoise::None);

// DrawPage's textured page `number`, `artShare` of `size` on each side, centred on white paper:
// a scanned page with its margins, for the benchmarks.
QImage DrawPageOnPaper(QSize size, int number, double artShare = 0.85);
