#include "panel_mask.h"

#include <algorithm>
#include <array>
#include <cstdlib>

namespace {

// A colour with at least this share of the border's pixels is the background.
constexpr double kMinBorderShare = 0.3;
// The border pixels taken as the background's: this close to the border's most common colour.
constexpr int kBackgroundSpread = 40;
// Paper is flat: this share of the pixels near its colour are this close to it.
constexpr double kMinFlatShare = 0.6;
constexpr int kFlatSpread = 12;
// A pixel is drawing when one of its channels differs from the background's by more than this
// (or by more, on grainy paper).
constexpr int kMinInkContrast = 40;

struct Rgb {
    int r = 0, g = 0, b = 0;
};

int difference(Rgb a, Rgb b) {
    return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
}

// The page averaged over blocks of `scale` x `scale` pixels: each block's rows are summed
// column by column, then the columns block by block. Red and blue, and green, are summed two
// channels to a word: a block of up to 256 pixels cannot carry from one into the other.
std::vector<Rgb> reduce(const QImage &page, int scale, int width, int height) {
    std::vector<Rgb> reduced(size_t(width) * size_t(height));
    const size_t pageWidth = static_cast<size_t>(page.width());
    std::vector<uint32_t> redBlue(pageWidth), green(pageWidth);
    for (int y = 0; y < height; ++y) {
        std::fill(redBlue.begin(), redBlue.end(), 0u), std::fill(green.begin(), green.end(), 0u);
        const int rowEnd = std::min((y + 1) * scale, page.height());
        for (int sy = y * scale; sy < rowEnd; ++sy) {
            const auto *line = reinterpret_cast<const uint32_t *>(page.constScanLine(sy));
            uint32_t *rb = redBlue.data(), *g = green.data();
            for (size_t sx = 0; sx < pageWidth; ++sx) {
                rb[sx] += line[sx] & 0x00FF00FFu;
                g[sx] += (line[sx] >> 8) & 0xFFu;
            }
        }
        Rgb *out = &reduced[size_t(y) * size_t(width)];
        const int rows = rowEnd - y * scale;
        for (size_t x = 0; x < size_t(width); ++x) {
            const size_t from = x * size_t(scale), to = std::min(from + size_t(scale), pageWidth);
            uint32_t rb = 0, g = 0;
            for (size_t sx = from; sx < to; ++sx) rb += redBlue[sx], g += green[sx];
            const float inverse = 1.0f / float(rows * int(to - from));
            out[x] = {int(float(rb >> 16) * inverse), int(float(g) * inverse),
                      int(float(rb & 0xFFFFu) * inverse)};
        }
    }
    return reduced;
}

std::vector<Rgb> borderPixels(const std::vector<Rgb> &image, int width, int height) {
    std::vector<Rgb> border;
    const int ring = std::min({2, width, height});
    for (int y = 0; y < height; ++y) {
        const bool edgeRow = y < ring || y >= height - ring;
        for (int x = 0; x < width; ++x) {
            if (edgeRow || x < ring || x >= width - ring) {
                border.push_back(image[size_t(y) * size_t(width) + size_t(x)]);
            }
        }
    }
    return border;
}

int bin(Rgb c) {
    return (c.r >> 4) << 8 | (c.g >> 4) << 4 | (c.b >> 4);
}

// The border's most common colour: the 16-level bin whose neighbourhood holds most pixels (so
// that a colour near a bin's edge is not split in two), averaged over that bin.
Rgb commonColour(const std::vector<Rgb> &border) {
    std::array<int, 4096> counts{};
    for (Rgb c : border) ++counts[size_t(bin(c))];
    int best = 0, bestScore = -1;
    for (int i = 0; i < 4096; ++i) {
        if (counts[size_t(i)] == 0) continue;
        int score = 0;
        const int r = i >> 8, g = (i >> 4) & 15, b = i & 15;
        for (int dr = std::max(0, r - 1); dr <= std::min(15, r + 1); ++dr)
            for (int dg = std::max(0, g - 1); dg <= std::min(15, g + 1); ++dg)
                for (int db = std::max(0, b - 1); db <= std::min(15, b + 1); ++db)
                    score += counts[size_t(dr << 8 | dg << 4 | db)];
        if (score > bestScore) bestScore = score, best = i;
    }
    Rgb sum;
    int n = 0;
    for (Rgb c : border) {
        if (bin(c) != best) continue;
        sum.r += c.r, sum.g += c.g, sum.b += c.b, ++n;
    }
    return {sum.r / n, sum.g / n, sum.b / n};
}

struct Background {
    Rgb colour;
    int grain = 0;  // the mean difference of the background's border pixels from its colour
};

std::optional<Background> background(const std::vector<Rgb> &border) {
    if (border.empty()) return std::nullopt;
    const Rgb common = commonColour(border);
    Rgb sum;
    int n = 0;
    for (Rgb c : border) {
        if (difference(c, common) > kBackgroundSpread) continue;
        sum.r += c.r, sum.g += c.g, sum.b += c.b, ++n;
    }
    if (n < kMinBorderShare * double(border.size())) return std::nullopt;
    const Rgb colour{sum.r / n, sum.g / n, sum.b / n};
    long long deviation = 0;
    int close = 0;
    for (Rgb c : border) {
        const int d = difference(c, colour);
        if (d <= kBackgroundSpread) deviation += d;
        close += d <= kFlatSpread;
    }
    // Paint shading off into the border is no paper: most of paper's pixels are close to it.
    if (close < kMinFlatShare * n) return std::nullopt;
    return Background{colour, int(deviation / n)};
}

}  // namespace

std::optional<PanelMask> MakePanelMask(const QImage &page, int workingSide) {
    if (page.isNull()) return std::nullopt;
    const QImage rgb = page.format() == QImage::Format_RGB32 ||
                               page.format() == QImage::Format_ARGB32 ||
                               page.format() == QImage::Format_ARGB32_Premultiplied
                           ? page
                           : page.convertToFormat(QImage::Format_RGB32);
    const int longSide = std::max(rgb.width(), rgb.height());
    PanelMask mask;
    mask.scale = (longSide + workingSide - 1) / workingSide;
    mask.width = (rgb.width() + mask.scale - 1) / mask.scale;
    mask.height = (rgb.height() + mask.scale - 1) / mask.scale;
    const std::vector<Rgb> reduced = reduce(rgb, mask.scale, mask.width, mask.height);
    const std::optional<Background> paper =
        background(borderPixels(reduced, mask.width, mask.height));
    if (!paper) return std::nullopt;
    const int contrast = std::max(kMinInkContrast, 16 + 3 * paper->grain);
    mask.ink.resize(reduced.size());
    for (size_t i = 0; i < reduced.size(); ++i) {
        mask.ink[i] = difference(reduced[i], paper->colour) > contrast ? 1 : 0;
    }
    return mask;
}
