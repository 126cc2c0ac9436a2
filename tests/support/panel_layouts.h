#pragma once
// Where the panels of a drawn comic page go: frames in reading order, insets and balloons.

#include <QPolygonF>
#include <QRectF>
#include <QSizeF>
#include <cstdint>
#include <vector>

// A fixed xorshift sequence: the same pages on every machine and standard library.
class PanelRandom {
public:
    explicit PanelRandom(int seed) : state_(0x9E3779B9u ^ (uint32_t(seed) * 2654435761u)) {
        for (int i = 0; i < 4; ++i) next();
    }
    uint32_t next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return state_;
    }
    int between(int low, int high) { return low + int(next() % uint32_t(high - low + 1)); }
    double real(double low, double high) { return low + (high - low) * (next() % 10001) / 1e4; }
    bool chance(double p) { return real(0, 1) < p; }

private:
    uint32_t state_;
};

struct PanelLayout {
    std::vector<QPolygonF> frames;  // in reading order
    std::vector<QPolygonF> insets;  // drawn inside a frame: part of it
    std::vector<QRectF> balloons;   // drawn over everything, crossing gutters
};

// Page margins, each a length in pixels (0: the panels bleed off that edge).
struct PanelMargins {
    double left, top, right, bottom;
};

// Rows of rectangular panels: `counts` panels a row, row heights and panel widths random
// unless `even`.
PanelLayout RowsLayout(PanelRandom &random, QSizeF page, PanelMargins margins, double gutter,
                       const std::vector<int> &counts, bool even, bool rightToLeft);

// A tall panel on the reading direction's start side beside two rows, and a row below.
PanelLayout TallPanelLayout(PanelRandom &random, QSizeF page, double margin, double gutter,
                            bool rightToLeft);

// Rows parted by slanted gutters, each row parted by slanted gutters.
PanelLayout SlantedLayout(PanelRandom &random, QSizeF page, double margin, double gutter,
                          bool rightToLeft);

// Adds balloons over gutters between the layout's rows and between panels of a row.
void AddBalloons(PanelRandom &random, PanelLayout &layout, QSizeF page, double gutter);

// Adds an inset panel inside some of the layout's frames.
void AddInsets(PanelRandom &random, PanelLayout &layout);
