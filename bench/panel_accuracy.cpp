// panel-accuracy [PAGES_PER_KIND [LONG_SIDE]]: scores the panel finder on drawn pages of every
// kind and prints the table of bench/README.md (default 30 pages a kind). With LONG_SIDE, each
// page is first scaled down to that many pixels on its long side, as the reader's decoded bitmap
// of a page fitted to the screen is, and the boxes found are scaled back to the page.

#include <cstdio>
#include <cstdlib>

#include "panel_finder.h"
#include "panel_pages.h"

namespace {

void printRow(const char *name, const PanelScore &s) {
    std::printf("| %s | %d | %d | %.1f %% | %.1f %% | %.1f %% |\n", name, s.pages, s.panels,
                100 * s.foundShare(), 100 * s.orderShare(), 100 * s.spuriousShare());
}

}  // namespace

// The finder on `page` scaled to `longSide` pixels on its long side (0: as it is), its boxes in
// the page's pixels.
std::vector<QRect> FindOnBitmap(const PanelPage &page, int longSide) {
    const ReadingDirection direction =
        page.rightToLeft ? ReadingDirection::RightToLeft : ReadingDirection::LeftToRight;
    if (longSide <= 0) return FindPanels(page.image, direction);
    const QImage bitmap =
        page.image.scaled(longSide, longSide, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    const double sx = double(page.image.width()) / bitmap.width();
    const double sy = double(page.image.height()) / bitmap.height();
    std::vector<QRect> boxes;
    for (const QRect &box : FindPanels(bitmap, direction)) {
        const int x0 = int(box.left() * sx + 0.5), y0 = int(box.top() * sy + 0.5);
        const int x1 = int((box.right() + 1) * sx + 0.5), y1 = int((box.bottom() + 1) * sy + 0.5);
        boxes.emplace_back(x0, y0, x1 - x0, y1 - y0);
    }
    return boxes;
}

int main(int argc, char **argv) {
    const int perKind = argc > 1 ? std::atoi(argv[1]) : 30;
    const int longSide = argc > 2 ? std::atoi(argv[2]) : 0;
    std::printf(
        "| page kind | pages | panels | found (IoU >= 0.9) | pages in order | spurious |\n");
    std::printf("|---|---|---|---|---|---|\n");
    PanelScore total;
    for (PanelPageKind kind : kPanelPageKinds) {
        PanelScore score;
        for (int seed = 0; seed < perKind; ++seed) {
            const PanelPage page = DrawPanelPage(kind, seed);
            const std::vector<QRect> found = FindOnBitmap(page, longSide);
            score.add(page.panels, found);
            total.add(page.panels, found);
        }
        printRow(PanelPageKindName(kind), score);
    }
    printRow("all", total);
    return 0;
}
