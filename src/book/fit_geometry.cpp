/*
 * Computes zooms, extents, start corners and rotations from plain values, keeping no state. The
 * area keeps its portrait sides while the page is rotated, so the reader's width is then
 * area.height, and extents and corners swap the image's sides to match. Image sides must be
 * nonzero, as the zooms divide by them.
 */
#include "fit_geometry.h"

#include <algorithm>

namespace {

constexpr float kPi = 3.1415927f;
constexpr float kHalfPi = 1.5707964f;

}  // namespace

float FitZoom(CGSize image, CGSize area, bool isvert) {
    const float w = image.width, h = image.height;
    const float H = area.height;
    // In a 320 x 480 area, a 1600 x 1000 spread gets 480 / 1000 = 0.48 upright; rotated it gets
    // 480 / 1600 * 2 = 0.6, so it is 960 long, twice the reader's width.
    if (w > h) return isvert ? H / h : H / w * 2.0f;
    return PageFitZoom(image, area, isvert);
}

float PageFitZoom(CGSize image, CGSize area, bool isvert) {
    const float w = image.width, h = image.height;
    const float W = area.width, H = area.height;
    if (isvert) {
        const float byHeight = H / h, byWidth = W / w;
        // The smaller ratio keeps both sides inside: 800 x 1000 in 320 x 480 takes 0.4, not 0.48.
        return byWidth < byHeight ? byWidth : byHeight;
    }
    return H / w;
}

CGSize ZoomedExtent(CGSize image, float percent, bool isvert) {
    const float a = isvert ? image.width : image.height;
    const float b = isvert ? image.height : image.width;
    return {percent * a, percent * b};
}

StartCorner StartCornerFor(int orient, CGSize image, float percent, ReadingDirection direction) {
    const float w = percent * image.width, h = percent * image.height;
    // Rotated, the page's height runs along the screen's x, so those cases pass h as x and w as y.
    auto at = [](float x, float y) { return StartCorner{true, CGRectMake(x, y, 1.0f, 1.0f), {}}; };
    if (direction == ReadingDirection::LeftToRight) {
        switch (orient) {
            case 2:  // the page's top-left corner lies at the screen's bottom right
                return at(w, h);
            case 3:  // at the screen's top right
                return at(h, 0.0f);
            case 4:  // at the screen's bottom left
                return at(0.0f, w);
            default:  // the screen's top-left corner
                return {false, {}, CGPointZero};
        }
    }
    switch (orient) {
        case 1:  // the top-right corner
            return at(w, 0.0f);
        case 3:  // the page's top-right corner lies at the screen's bottom right
            return at(h, w);
        default:  // the screen's top-left corner
            return {false, {}, CGPointZero};
    }
}

std::optional<Rotation> RotationFor(int orient, int currentOrient, bool currentIsvert,
                                    float areaWidth) {
    if (orient == currentOrient || !IsValidOrientation(orient)) return std::nullopt;
    // Indexed by orient - 1, which the check above keeps within 0 to 3.
    const float angles[4] = {0.0f, kPi, kHalfPi, -kHalfPi};
    const bool isvert = IsPortrait(orient);
    const float shift = isvert ? 0.0f : areaWidth / 2.0f;
    const float scale = currentIsvert && !isvert ? kRotationGrowth : 1.0f;
    // The last call applies to a point first: shift, then turn, then scale. With an area 320 wide,
    // the shift of 160 becomes 230 points along the screen's x when the page grows.
    const CGAffineTransform transform = CGAffineTransformTranslate(
        CGAffineTransformRotate(CGAffineTransformMakeScale(scale, scale), angles[orient - 1]), 0.0f,
        shift);
    return Rotation{isvert, transform};
}
