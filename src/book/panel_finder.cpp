#include "panel_finder.h"

#include <algorithm>

#include "panel_mask.h"

namespace {

// A gutter line may hold this share of drawing: a balloon or a caption crossing it.
constexpr double kGutterInkShare = 0.5;
// Gutters are at least this share of the page's long side thick (and 2 working pixels).
constexpr double kMinGutterShare = 1.0 / 250;
// Beside a gutter, one of the first lines holds at least this share of drawing.
constexpr double kMinEdgeShare = 0.25;
constexpr int kEdgeDepth = 3;
// Panels are at least these shares of the page's width and height.
constexpr double kMinPanelWidthShare = 0.06;
constexpr double kMinPanelHeightShare = 0.04;
// Two panels overlapping by this share of the smaller are one (an inset in its panel).
constexpr double kMergeShare = 0.5;

// A rectangle of working pixels, ends exclusive.
struct Region {
    int x0, y0, x1, y1;
    bool empty() const { return x0 >= x1 || y0 >= y1; }
};

class PanelCutter {
public:
    explicit PanelCutter(const PanelMask &mask)
        : mask_(mask),
          minGutter_(std::max(2, int(std::max(mask.width, mask.height) * kMinGutterShare))),
          minWidth_(std::max(2, int(mask.width * kMinPanelWidthShare))),
          minHeight_(std::max(2, int(mask.height * kMinPanelHeightShare))) {}

    std::vector<QRect> panels() {
        split({0, 0, mask_.width, mask_.height});
        return merged(found_);
    }

private:
    // How much drawing each row and each column of the region holds.
    struct Profile {
        std::vector<int> rows, columns;
    };

    Profile profile(const Region &r) const {
        Profile p{std::vector<int>(size_t(r.y1 - r.y0)), std::vector<int>(size_t(r.x1 - r.x0))};
        for (int y = r.y0; y < r.y1; ++y) {
            const uint8_t *line = &mask_.ink[index(r.x0, y)];
            int count = 0;
            for (int x = 0; x < r.x1 - r.x0; ++x) {
                count += line[x];
                p.columns[size_t(x)] += line[x];
            }
            p.rows[size_t(y - r.y0)] = count;
        }
        return p;
    }

    // A line a gutter may pass along: background at both ends, little drawing between.
    bool gutterRow(const Region &r, const Profile &p, int y) const {
        return !mask_.at(r.x0, y) && !mask_.at(r.x1 - 1, y) &&
               p.rows[size_t(y - r.y0)] <= kGutterInkShare * (r.x1 - r.x0);
    }
    bool gutterColumn(const Region &r, const Profile &p, int x) const {
        return !mask_.at(x, r.y0) && !mask_.at(x, r.y1 - 1) &&
               p.columns[size_t(x - r.x0)] <= kGutterInkShare * (r.y1 - r.y0);
    }
    bool gutterLine(const Region &r, const Profile &p, bool vertical, int line) const {
        return vertical ? gutterColumn(r, p, line) : gutterRow(r, p, line);
    }

    // Drops the gutter lines along the region's edges until its edges touch drawing; the
    // profile is the trimmed region's.
    Profile trim(Region &r) const {
        for (;;) {
            Profile p = profile(r);
            const Region before = r;
            while (r.y0 < r.y1 && gutterRow(before, p, r.y0)) ++r.y0;
            while (r.y1 > r.y0 && gutterRow(before, p, r.y1 - 1)) --r.y1;
            while (r.x0 < r.x1 && gutterColumn(before, p, r.x0)) ++r.x0;
            while (r.x1 > r.x0 && gutterColumn(before, p, r.x1 - 1)) --r.x1;
            if (r.empty() ||
                (before.x0 == r.x0 && before.y0 == r.y0 && before.x1 == r.x1 && before.y1 == r.y1))
                return p;
        }
    }

    // A gutter runs between panels' edges: a line of drawing along it on either side (a frame,
    // or art up to the panel's edge). A band of empty lines between a panel's own frames, as
    // inside a panel left white, has none.
    bool edgedBand(const Region &r, const Profile &p, bool vertical, int start, int end) const {
        const int from = vertical ? r.x0 : r.y0, to = vertical ? r.x1 : r.y1;
        const std::vector<int> &counts = vertical ? p.columns : p.rows;
        const double length = vertical ? r.y1 - r.y0 : r.x1 - r.x0;
        auto edged = [&](int first, int step) {
            for (int i = 0, line = first; i < kEdgeDepth && line >= from && line < to;
                 ++i, line += step) {
                if (counts[size_t(line - from)] >= kMinEdgeShare * length) return true;
            }
            return false;
        };
        return edged(start - 1, -1) && edged(end, 1);
    }

    // The parts of the region between gutters running across it, or nothing when none does.
    std::vector<Region> cutAcross(const Region &r, const Profile &p, bool vertical) const {
        const int from = vertical ? r.x0 : r.y0, to = vertical ? r.x1 : r.y1;
        std::vector<Region> parts;
        int partStart = from;
        for (int line = from; line < to;) {
            if (!gutterLine(r, p, vertical, line)) {
                ++line;
                continue;
            }
            int end = line;
            while (end < to && gutterLine(r, p, vertical, end)) ++end;
            if (end - line >= minGutter_ && edgedBand(r, p, vertical, line, end)) {
                parts.push_back(vertical ? Region{partStart, r.y0, line, r.y1}
                                         : Region{r.x0, partStart, r.x1, line});
                partStart = end;
            }
            line = end;
        }
        if (parts.empty()) return parts;
        parts.push_back(vertical ? Region{partStart, r.y0, to, r.y1}
                                 : Region{r.x0, partStart, r.x1, to});
        return parts;
    }

    void split(Region r) {
        const Profile p = trim(r);
        if (r.empty()) return;
        for (bool vertical : {false, true}) {
            const std::vector<Region> parts = cutAcross(r, p, vertical);
            if (parts.empty()) continue;
            for (const Region &part : parts) split(part);
            return;
        }
        addPieces(r);
    }

    // The connected pieces of drawing (joined across corners too) in a region no straight
    // gutter divides, the ones large enough to be panels. Pieces are joined run by run: each
    // row's runs of drawing with the runs of the row above that touch them.
    void addPieces(const Region &r) {
        struct Run {
            int x0, x1, y;  // x1 exclusive
        };
        std::vector<Run> runs;
        std::vector<size_t> parent;
        size_t previous = 0, current = 0;  // where the row above's runs and this row's start
        for (int y = r.y0; y < r.y1; ++y) {
            previous = current, current = runs.size();
            const uint8_t *line = &mask_.ink[index(0, y)];
            for (int x = r.x0; x < r.x1;) {
                if (!line[x]) {
                    ++x;
                    continue;
                }
                const int start = x;
                while (x < r.x1 && line[x]) ++x;
                runs.push_back({start, x, y});
                parent.push_back(runs.size() - 1);
            }
            // Runs of both rows are in order along x: one pass joins the ones that touch.
            size_t above = previous;
            for (size_t i = current; i < runs.size(); ++i) {
                while (above < current && runs[above].x1 < runs[i].x0) ++above;
                for (size_t a = above; a < current && runs[a].x0 <= runs[i].x1; ++a)
                    parent[root(parent, i)] = root(parent, a);
            }
        }
        std::vector<QRect> boxes(runs.size());
        for (size_t i = 0; i < runs.size(); ++i) {
            const QRect run(QPoint(runs[i].x0, runs[i].y), QPoint(runs[i].x1 - 1, runs[i].y));
            QRect &box = boxes[root(parent, i)];
            box = box.isNull() ? run : box.united(run);
        }
        for (size_t i = 0; i < runs.size(); ++i) {
            const QRect &box = boxes[i];
            if (parent[i] == i && box.width() >= minWidth_ && box.height() >= minHeight_)
                found_.push_back(box);
        }
    }

    static size_t root(std::vector<size_t> &parent, size_t i) {
        while (parent[i] != i) i = parent[i] = parent[parent[i]];
        return i;
    }

    size_t index(int x, int y) const { return size_t(y) * size_t(mask_.width) + size_t(x); }

    static long long area(const QRect &r) { return (long long)r.width() * r.height(); }

    static std::vector<QRect> merged(std::vector<QRect> boxes) {
        for (bool changed = true; changed;) {
            changed = false;
            for (size_t i = 0; i < boxes.size() && !changed; ++i) {
                for (size_t j = i + 1; j < boxes.size() && !changed; ++j) {
                    const long long shared = area(boxes[i].intersected(boxes[j]));
                    if (shared < kMergeShare * std::min(area(boxes[i]), area(boxes[j]))) continue;
                    boxes[i] = boxes[i].united(boxes[j]);
                    boxes.erase(boxes.begin() + std::ptrdiff_t(j));
                    changed = true;
                }
            }
        }
        return boxes;
    }

    const PanelMask &mask_;
    const int minGutter_, minWidth_, minHeight_;
    std::vector<QRect> found_;
};

}  // namespace

std::vector<QRect> FindPanels(const QImage &page, ReadingDirection direction) {
    if (page.isNull()) return {};
    const QRect whole = page.rect();
    const std::optional<PanelMask> mask = MakePanelMask(page, kPanelWorkingSide);
    if (!mask) return {whole};
    std::vector<QRect> panels = PanelCutter(*mask).panels();
    if (panels.empty()) return {whole};
    for (QRect &panel : panels) {
        const int s = mask->scale;
        panel = QRect(panel.x() * s, panel.y() * s, panel.width() * s, panel.height() * s)
                    .intersected(whole);
    }
    return OrderPanels(std::move(panels), direction);
}

PagePanels FindPagePanels(const QImage &page, ReadingDirection direction) {
    PagePanels panels;
    const QSizeF size = page.size();
    for (const QRect &panel : FindPanels(page, direction)) {
        panels.emplace_back(panel.x() / size.width(), panel.y() / size.height(),
                            panel.width() / size.width(), panel.height() / size.height());
    }
    return panels;
}
