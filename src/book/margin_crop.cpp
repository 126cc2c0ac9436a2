/*
 * Works in three pixel grids: the reduced mask's working pixels, the pixels of a decoded bitmap,
 * and the page's own pixels. FindMarginCrop boxes the drawing on the mask and scales that box to
 * own pixels. The other two functions take such a rectangle as `part`: MarginCropRegion locates it
 * in a bitmap of any size, and MarginCropCover works back from the pixels wanted for the part to a
 * size for the whole page.
 */
#include "margin_crop.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "panel_finder.h"
#include "panel_mask.h"

namespace {

// Pieces of drawing no larger than this many working pixels each way are specks (dust, a
// scanner's fleck): a margin holding them is still a margin.
constexpr int kMaxSpeckSide = 3;

// A rectangle of working pixels, ends exclusive.
struct Box {
    int x0, y0, x1, y1;
    bool empty() const { return x0 >= x1 || y0 >= y1; }
    // Empty boxes need their own cases: a plain union with kNoBox would stretch the result to the
    // page's top left corner.
    void add(const Box &other) {
        if (other.empty()) return;
        if (empty()) {
            *this = other;
            return;
        }
        x0 = std::min(x0, other.x0), y0 = std::min(y0, other.y0);
        x1 = std::max(x1, other.x1), y1 = std::max(y1, other.y1);
    }
};

constexpr Box kNoBox{0, 0, 0, 0};

// The box around the drawing's connected pieces (eight neighbours), specks left out.
Box DrawingBox(const PanelMask &mask) {
    std::vector<uint8_t> seen(mask.ink.size(), 0);
    std::vector<int> stack;
    Box drawing = kNoBox;
    for (int start = 0; start < int(mask.ink.size()); ++start) {
        if (!mask.ink[size_t(start)] || seen[size_t(start)]) continue;
        Box piece{start % mask.width, start / mask.width, start % mask.width + 1,
                  start / mask.width + 1};
        seen[size_t(start)] = 1;
        stack.push_back(start);
        while (!stack.empty()) {
            const int at = stack.back();
            stack.pop_back();
            const int x = at % mask.width, y = at / mask.width;
            piece.add({x, y, x + 1, y + 1});
            for (int ny = std::max(0, y - 1); ny <= std::min(mask.height - 1, y + 1); ++ny) {
                for (int nx = std::max(0, x - 1); nx <= std::min(mask.width - 1, x + 1); ++nx) {
                    const int next = ny * mask.width + nx;
                    if (!mask.ink[size_t(next)] || seen[size_t(next)]) continue;
                    // Marked when pushed rather than when popped, so a pixel with several inked
                    // neighbours enters the stack once.
                    seen[size_t(next)] = 1;
                    stack.push_back(next);
                }
            }
        }
        const bool speck =
            piece.x1 - piece.x0 <= kMaxSpeckSide && piece.y1 - piece.y0 <= kMaxSpeckSide;
        if (!speck) drawing.add(piece);
    }
    return drawing;
}

}  // namespace

QRect FindMarginCrop(const QImage &bitmap, QSize own) {
    const QRect whole(QPoint(0, 0), own);
    const std::optional<PanelMask> mask = MakePanelMask(bitmap, kPanelWorkingSide);
    if (!mask || own.isEmpty()) return whole;
    Box box = DrawingBox(*mask);
    if (box.empty()) return whole;
    box = {std::max(0, box.x0 - 1), std::max(0, box.y0 - 1), std::min(mask->width, box.x1 + 1),
           std::min(mask->height, box.y1 + 1)};
    // Working pixels to the page's own, rounded outwards.
    const double toOwnX = double(mask->scale) * own.width() / bitmap.width();
    const double toOwnY = double(mask->scale) * own.height() / bitmap.height();
    // QRect's corner points are inclusive, hence the 1 taken off each exclusive end.
    const QRect kept =
        QRect(QPoint(int(std::floor(box.x0 * toOwnX)), int(std::floor(box.y0 * toOwnY))),
              QPoint(int(std::ceil(box.x1 * toOwnX)) - 1, int(std::ceil(box.y1 * toOwnY)) - 1)) &
        whole;
    const double keptShare =
        double(kept.width()) * kept.height() / (double(own.width()) * own.height());
    // On a 1000 x 1000 page, a kept 980 x 980 is a share of 0.9604, so the page stays whole; 970 x
    // 970 gives 0.9409 and is cropped.
    return keptShare > 1.0 - kMinCropShare ? whole : kept;
}

// `own` must not be empty, as both scales divide by it. At half size, columns 101 to 200 start at
// 50.5, floored to 50, and end before 100.5, raised to 101: columns 50 to 100.
QRect MarginCropRegion(QRect part, QSize own, QSize bitmap) {
    const double x = double(bitmap.width()) / own.width();
    const double y = double(bitmap.height()) / own.height();
    const QPoint from(int(std::floor(part.left() * x)), int(std::floor(part.top() * y)));
    const QPoint to(int(std::ceil((part.right() + 1) * x)),
                    int(std::ceil((part.bottom() + 1) * y)));
    return QRect(from, to - QPoint(1, 1)) & QRect(QPoint(0, 0), bitmap);
}

QSize MarginCropCover(QRect part, QSize pixels, QSize own, long long maxPixels) {
    double width = std::ceil(double(pixels.width()) * own.width() / part.width());
    double height = std::ceil(double(pixels.height()) * own.height() / part.height());
    // Area grows with the square of the scale, hence the root: 2000 x 3000 under a limit of
    // 1500000 shrinks by 0.5 to 1000 x 1500.
    const double shrink =
        maxPixels > 0 ? std::sqrt(double(maxPixels) / (width * height))
                      : std::min(double(own.width()) / width, double(own.height()) / height);
    if (shrink < 1.0) width = std::floor(width * shrink), height = std::floor(height * shrink);
    return QSize(std::max(1, int(width)), std::max(1, int(height)));
}
