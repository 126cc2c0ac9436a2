/*
 * Works out where the parts of a comic page go, in page pixels, without drawing them. RowsLayout,
 * TallPanelLayout and SlantedLayout each return a new layout; AddBalloons and AddInsets then add
 * to one, measuring its finished frames. Every choice comes from the caller's PanelRandom, so the
 * order of the draws is part of the result: one draw added or moved changes what the same seed
 * gives from there on.
 */
#include "panel_layouts.h"

#include <QLineF>
#include <algorithm>

namespace {

// `n` shares of 1, each at least a sixth of the largest, or all equal.
std::vector<double> shares(PanelRandom &random, int n, bool even) {
    std::vector<double> values(size_t(n), 1.0);
    // Values from 1 to 2.5 keep the smallest share at 0.4 of the largest or more; 1, 2 and 2
    // become 0.2, 0.4 and 0.4. With `even` nothing is drawn from `random`.
    if (!even)
        for (double &v : values) v = random.real(1.0, 2.5);
    double sum = 0;
    for (double v : values) sum += v;
    for (double &v : values) v /= sum;
    return values;
}

QPolygonF rectangle(double x, double y, double w, double h) {
    return QPolygonF(QRectF(x, y, w, h));
}

// Panels side by side across [left, left + width), in reading order.
std::vector<QPolygonF> row(PanelRandom &random, double left, double top, double width,
                           double height, int count, double gutter, bool even, bool rightToLeft) {
    std::vector<QPolygonF> panels;
    const std::vector<double> widths = shares(random, count, even);
    double x = left;
    // Gutters come off before the shares are applied, so panels and gutters together fill `width`:
    // 1000 with three panels and a gutter of 20 leaves 960 to share.
    const double inner = width - gutter * (count - 1);
    for (double share : widths) {
        panels.push_back(rectangle(x, top, inner * share, height));
        x += inner * share + gutter;
    }
    // Only the order changes, not the places: the rightmost panel becomes the first to be read.
    if (rightToLeft) std::reverse(panels.begin(), panels.end());
    return panels;
}

// The quadrilateral between two slanted lines, each given by its ends at `from` and `to` along
// the other axis.
QPolygonF band(bool vertical, double from, double to, double a0, double a1, double b0, double b1) {
    // The corners go round the outline, along one line and back along the other; in another order
    // the sides would cross.
    if (vertical)
        return QPolygonF({QPointF(a0, from), QPointF(b0, from), QPointF(b1, to), QPointF(a1, to)});
    return QPolygonF({QPointF(from, a0), QPointF(to, a1), QPointF(to, b1), QPointF(from, b0)});
}

}  // namespace

PanelLayout RowsLayout(PanelRandom &random, QSizeF page, PanelMargins margins, double gutter,
                       const std::vector<int> &counts, bool even, bool rightToLeft) {
    PanelLayout layout;
    const double width = page.width() - margins.left - margins.right;
    const double height = page.height() - margins.top - margins.bottom;
    const int rows = int(counts.size());
    // All row heights are drawn before the first row's widths. Empty `counts` give a layout
    // without frames.
    const std::vector<double> heights = shares(random, rows, even);
    double y = margins.top;
    const double inner = height - gutter * (rows - 1);
    for (int r = 0; r < rows; ++r) {
        const double h = inner * heights[size_t(r)];
        for (QPolygonF &panel :
             row(random, margins.left, y, width, h, counts[size_t(r)], gutter, even, rightToLeft))
            layout.frames.push_back(panel);
        y += h + gutter;
    }
    return layout;
}

PanelLayout TallPanelLayout(PanelRandom &random, QSizeF page, double margin, double gutter,
                            bool rightToLeft) {
    PanelLayout layout;
    const double width = page.width() - 2 * margin, height = page.height() - 2 * margin;
    const double tallWidth = width * random.real(0.35, 0.45);
    const double tallHeight = height * random.real(0.55, 0.7);
    // Tall panel, gutter and the part beside it add up to `width`. With a margin of 50, a width of
    // 1000, a tall panel of 400 and a gutter of 20, that part is 580 wide; it starts at 470, or,
    // read right to left, at 50 with the tall panel at 650.
    const double besideWidth = width - tallWidth - gutter;
    const double tallLeft = rightToLeft ? margin + besideWidth + gutter : margin;
    const double besideLeft = rightToLeft ? margin : margin + tallWidth + gutter;
    // Added first because it is read first, in both directions.
    layout.frames.push_back(rectangle(tallLeft, margin, tallWidth, tallHeight));
    const double firstHeight = (tallHeight - gutter) * random.real(0.4, 0.6);
    const double rowTops[2] = {margin, margin + firstHeight + gutter};
    // The second row takes what the first leaves, so it ends level with the tall panel.
    const double rowHeights[2] = {firstHeight, tallHeight - gutter - firstHeight};
    for (int r = 0; r < 2; ++r) {
        for (QPolygonF &panel : row(random, besideLeft, rowTops[r], besideWidth, rowHeights[r],
                                    random.between(1, 2), gutter, false, rightToLeft))
            layout.frames.push_back(panel);
    }
    const double bottomTop = margin + tallHeight + gutter;
    for (QPolygonF &panel : row(random, margin, bottomTop, width, height - tallHeight - gutter,
                                random.between(1, 2), gutter, false, rightToLeft))
        layout.frames.push_back(panel);
    return layout;
}

PanelLayout SlantedLayout(PanelRandom &random, QSizeF page, double margin, double gutter,
                          bool rightToLeft) {
    PanelLayout layout;
    const double w = page.width(), h = page.height();
    const int rows = random.between(2, 3);
    // Row edges as (y at the left margin, y at the right margin); the outer ones are level.
    std::vector<std::pair<double, double>> edges{{margin, margin}};
    for (int r = 1; r < rows; ++r) {
        // The cut pivots about its middle: at y 600 with a tilt of 30 it runs from 570 at the left
        // margin to 630 at the right.
        const double y = margin + (h - 2 * margin) * r / rows;
        const double tilt = h * random.real(-0.05, 0.05);
        edges.push_back({y - tilt, y + tilt});
    }
    edges.push_back({h - margin, h - margin});
    for (int r = 0; r < rows; ++r) {
        const double half = gutter / 2;
        // Each row gives up half a gutter at an inner edge, so two neighbours leave a whole one
        // between them. The first and last edges stay on the margin.
        const double topOffset = r == 0 ? 0 : half, bottomOffset = r == rows - 1 ? 0 : half;
        const QPolygonF rowBand =
            band(false, margin, w - margin, edges[size_t(r)].first + topOffset,
                 edges[size_t(r)].second + topOffset, edges[size_t(r) + 1].first - bottomOffset,
                 edges[size_t(r) + 1].second - bottomOffset);
        const int count = random.between(1, 3);
        std::vector<QPolygonF> panels;
        double left0 = margin, left1 = margin;  // the left edge at the top and bottom of the page
        for (int c = 0; c < count; ++c) {
            double right0 = w - margin, right1 = w - margin;
            if (c < count - 1) {
                const double x = margin + (w - 2 * margin) * (c + 1) / count;
                const double tilt = w * random.real(-0.08, 0.08);
                // The panel stops half a gutter short of the cut, and the next one starts a whole
                // gutter further on along the same slant.
                right0 = x - tilt - half, right1 = x + tilt - half;
            }
            // Columns run the full height of the page and are then cut to the row. The tilt is
            // spread over that height, so a row a third as high shows about a third of the lean.
            const QPolygonF column = band(true, 0, h, left0, left1, right0, right1);
            panels.push_back(rowBand.intersected(column));
            left0 = right0 + gutter, left1 = right1 + gutter;
        }
        if (rightToLeft) std::reverse(panels.begin(), panels.end());
        layout.frames.insert(layout.frames.end(), panels.begin(), panels.end());
    }
    return layout;
}

void AddBalloons(PanelRandom &random, PanelLayout &layout, QSizeF page, double gutter) {
    std::vector<QRectF> places;
    const std::vector<QPolygonF> &frames = layout.frames;
    // Both orders of a pair are tried, but a gap is above 0 only when `b` lies below or to the
    // right of `a`, so a gutter is not listed twice.
    for (size_t i = 0; i < frames.size(); ++i) {
        for (size_t j = 0; j < frames.size(); ++j) {
            const QRectF a = frames[i].boundingRect(), b = frames[j].boundingRect();
            const double overlapX0 = std::max(a.left(), b.left()),
                         overlapX1 = std::min(a.right(), b.right());
            const double overlapY0 = std::max(a.top(), b.top()),
                         overlapY1 = std::min(a.bottom(), b.bottom());
            const double below = b.top() - a.bottom(), beside = b.left() - a.right();
            // A gap under two gutters marks neighbours; panels further apart have another panel
            // between them or do not face each other.
            if (below > 0 && below < 2 * gutter && overlapX1 - overlapX0 > page.width() * 0.2) {
                const double bw = std::min(page.width() * 0.28, (overlapX1 - overlapX0) * 0.7);
                // The balloon reaches 4% of the page height into each panel: with a gap of 20 on a
                // page 1200 high it is 116 high, 48 of it on either side.
                const double bh = below + page.height() * 0.08;
                // Keeps the balloon within the stretch both panels share. As `bw` is at most 0.7
                // of that stretch, the two limits take up at most 0.84 of it and cannot swap.
                const double cx = random.real(overlapX0 + bw * 0.6, overlapX1 - bw * 0.6);
                places.push_back(QRectF(cx - bw / 2, (a.bottom() + b.top() - bh) / 2, bw, bh));
            } else if (beside > 0 && beside < 2 * gutter &&
                       overlapY1 - overlapY0 > page.height() * 0.12) {
                const double bw = beside + page.width() * 0.12;
                const double bh = std::min(page.height() * 0.07, (overlapY1 - overlapY0) * 0.4);
                const double cy = random.real(overlapY0 + bh * 0.6, overlapY1 - bh * 0.6);
                places.push_back(QRectF((a.right() + b.left() - bw) / 2, cy - bh / 2, bw, bh));
            }
        }
    }
    const int wanted = random.between(1, 3);
    // A pick is removed whether or not it is used, and a rejected one still counts towards
    // `wanted`, so fewer balloons may result.
    for (int n = 0; n < wanted && !places.empty(); ++n) {
        const size_t pick = size_t(random.between(0, int(places.size()) - 1));
        const QRectF balloon = places[pick];
        // One balloon to a gutter: they do not share a row or a column of the page.
        const bool clear =
            std::none_of(layout.balloons.begin(), layout.balloons.end(), [&](const QRectF &other) {
                return (other.top() < balloon.bottom() && balloon.top() < other.bottom()) ||
                       (other.left() < balloon.right() && balloon.left() < other.right());
            });
        if (clear) layout.balloons.push_back(balloon);
        places.erase(places.begin() + std::ptrdiff_t(pick));
    }
}

void AddInsets(PanelRandom &random, PanelLayout &layout) {
    for (const QPolygonF &frame : layout.frames) {
        if (!random.chance(0.5)) continue;
        const QRectF box = frame.boundingRect();
        // A side is at most 0.4 of the box and starts 0.06 from a corner; since 0.46 is below
        // half, the inset stays in one quarter of the frame's bounding box.
        const double w = box.width() * random.real(0.25, 0.4);
        const double h = box.height() * random.real(0.25, 0.4);
        const double mx = box.width() * 0.06, my = box.height() * 0.06;
        const double x = random.chance(0.5) ? box.left() + mx : box.right() - mx - w;
        const double y = random.chance(0.5) ? box.top() + my : box.bottom() - my - h;
        layout.insets.push_back(QPolygonF(QRectF(x, y, w, h)));
    }
}
