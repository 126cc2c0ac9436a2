#pragma once
// The drawing of a page at the panel finder's working size: which pixels differ from the
// page's background colour.

#include <QImage>
#include <cstdint>
#include <optional>
#include <vector>

struct PanelMask {
    int width = 0;
    int height = 0;
    int scale = 1;             // page pixels per working pixel along each side
    std::vector<uint8_t> ink;  // 1 where the pixel is drawing, 0 where it is background

    bool at(int x, int y) const { return ink[size_t(y) * size_t(width) + size_t(x)] != 0; }
};

// The mask of `page` reduced by a whole factor to at most `workingSide` pixels on its long
// side; nothing when the page's border shows no flat colour to take as the background.
std::optional<PanelMask> MakePanelMask(const QImage &page, int workingSide);
