// panel-accuracy [PAGES_PER_KIND]: scores the panel finder on drawn pages of every kind and
// prints the table of bench/README.md (default 30 pages a kind).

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

int main(int argc, char **argv) {
    const int perKind = argc > 1 ? std::atoi(argv[1]) : 30;
    std::printf(
        "| page kind | pages | panels | found (IoU >= 0.9) | pages in order | spurious |\n");
    std::printf("|---|---|---|---|---|---|\n");
    PanelScore total;
    for (PanelPageKind kind : kPanelPageKinds) {
        PanelScore score;
        for (int seed = 0; seed < perKind; ++seed) {
            const PanelPage page = DrawPanelPage(kind, seed);
            const std::vector<QRect> found =
                FindPanels(page.image, page.rightToLeft ? ReadingDirection::RightToLeft
                                                        : ReadingDirection::LeftToRight);
            score.add(page.panels, found);
            total.add(page.panels, found);
        }
        printRow(PanelPageKindName(kind), score);
    }
    printRow("all", total);
    return 0;
}
