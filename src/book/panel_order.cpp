/*
 * Orders rectangles by first setting aside those that stand beside several rows, then joining the
 * rest into rows with a union-find over vertical overlap and sorting the rows by their topmost
 * edge. Each spanning panel then joins the first row it overlaps, and only after that is each row
 * sorted across the page. Panels are handled by index until the result is built.
 */
#include <algorithm>
#include <climits>
#include <numeric>

#include "panel_finder.h"

namespace {

// QRect's bottom is inclusive, hence the + 1. Heights of 100 and 40 need an overlap of 21: 42 > 40
// holds, while 20 gives 40 > 40 and fails. Panels lying apart give zero or less.
bool sameRow(const QRect &a, const QRect &b) {
    const int overlap = std::min(a.bottom(), b.bottom()) - std::max(a.top(), b.top()) + 1;
    return overlap * 2 > std::min(a.height(), b.height());
}

// A panel beside two panels that are not in one row with each other spans rows.
bool spansRows(const std::vector<QRect> &panels, size_t i) {
    for (size_t j = 0; j < panels.size(); ++j) {
        if (j == i || !sameRow(panels[i], panels[j])) continue;
        for (size_t k = j + 1; k < panels.size(); ++k) {
            if (k != i && sameRow(panels[i], panels[k]) && !sameRow(panels[j], panels[k]))
                return true;
        }
    }
    return false;
}

// Halves the path on the way up, so later lookups in the same group are shorter.
size_t root(std::vector<size_t> &parent, size_t i) {
    while (parent[i] != i) i = parent[i] = parent[parent[i]];
    return i;
}

}  // namespace

std::vector<QRect> OrderPanels(std::vector<QRect> panels, ReadingDirection direction) {
    const size_t n = panels.size();
    std::vector<bool> tall(n);
    for (size_t i = 0; i < n; ++i) tall[i] = spansRows(panels, i);
    // If every panel spanned rows, no row would exist and rows.back() below would be undefined, so
    // all are then treated as ordinary panels.
    if (std::all_of(tall.begin(), tall.end(), [](bool t) { return t; })) tall.assign(n, false);

    // Rows: the panels that do not span rows, joined by vertical overlap.
    std::vector<size_t> parent(n);
    std::iota(parent.begin(), parent.end(), 0);
    for (size_t i = 0; i < n; ++i)
        for (size_t j = i + 1; j < n; ++j)
            if (!tall[i] && !tall[j] && sameRow(panels[i], panels[j]))
                parent[root(parent, j)] = root(parent, i);
    std::vector<std::vector<size_t>> rows;
    std::vector<int> rowOf(n, -1);
    for (size_t i = 0; i < n; ++i) {
        if (tall[i]) continue;
        const size_t r = root(parent, i);
        // Only a group's root has its entry in rowOf filled, so members must look it up through
        // root().
        if (rowOf[r] < 0) rowOf[r] = int(rows.size()), rows.emplace_back();
        rows[size_t(rowOf[r])].push_back(i);
    }
    auto top = [&](const std::vector<size_t> &row) {
        int y = INT_MAX;
        for (size_t i : row) y = std::min(y, panels[i].top());
        return y;
    };
    std::stable_sort(rows.begin(), rows.end(),
                     [&](const auto &a, const auto &b) { return top(a) < top(b); });

    // A panel spanning rows is read within the first row it is beside.
    for (size_t i = 0; i < n; ++i) {
        if (!tall[i]) continue;
        auto beside = std::find_if(rows.begin(), rows.end(), [&](const auto &row) {
            return std::any_of(row.begin(), row.end(),
                               [&](size_t j) { return sameRow(panels[i], panels[j]); });
        });
        (beside == rows.end() ? rows.back() : *beside).push_back(i);
    }

    const bool leftToRight = direction == ReadingDirection::LeftToRight;
    std::vector<QRect> ordered;
    ordered.reserve(n);
    for (std::vector<size_t> &row : rows) {
        std::stable_sort(row.begin(), row.end(), [&](size_t a, size_t b) {
            const QRect &p = panels[a], &q = panels[b];
            if (leftToRight ? p.left() != q.left() : p.right() != q.right())
                return leftToRight ? p.left() < q.left() : p.right() > q.right();
            return p.top() < q.top();
        });
        for (size_t i : row) ordered.push_back(panels[i]);
    }
    return ordered;
}
