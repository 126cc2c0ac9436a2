/*
 * Stateless arithmetic for placing a page. Zooms, `percent` included, are plain factors, and
 * `isvert` or the orientation decides which image side lies across the screen.
 */
#include "fit_geometry.h"

#include <algorithm>

namespace {

constexpr float kPi = 3.1415927f;
constexpr float kHalfPi = 1.5707964f;

}  // namespace

float FitZoom(CGSize image, CGSize area, bool isvert) {
    const float w = image.width, h = image.height;
    const float W = area.width, H = area.height;
    if (isvert) {
        if (w > h) return H / h;
        const float byHeight = H / h, byWidth = W / w;
        return byWidth < byHeight ? byWidth : byHeight;
    }
    // A 2000 x 1000 spread in a 320 x 480 area gets 480 / 2000 * 2 = 0.48: its width spans 960
    // points, twice the area's height.
    return w > h ? H / w * 2.0f : H / w;
}

CGSize ZoomedExtent(CGSize image, float percent, bool isvert) {
    const float a = isvert ? image.width : image.height;
    const float b = isvert ? image.height : image.width;
    return {percent * a, percent * b};
}

StartCorner StartCornerFor(int orient, CGSize image, float percent) {
    switch (orient) {
        case 1:  // the top-right corner
            return {true, CGRectMake(percent * image.width, 0.0f, 1.0f, 1.0f), {}};
        case 3:  // the page's top-right corner lies at the screen's bottom right
            return {
                true, CGRectMake(percent * image.height, percent * image.width, 1.0f, 1.0f), {}};
        default:  // the screen's top-left corner
            return {false, {}, CGPointZero};
    }
}

std::optional<Rotation> RotationFor(int orient, int currentOrient, bool currentIsvert,
                                    float areaWidth) {
    // Must come before the table lookup, where `orient - 1` would otherwise leave the array.
    if (orient == currentOrient || !IsValidOrientation(orient)) return std::nullopt;
    const float angles[4] = {0.0f, kPi, kHalfPi, -kHalfPi};
    const bool isvert = IsPortrait(orient);
    const float shift = isvert ? 0.0f : areaWidth / 2.0f;
    const float scale = currentIsvert && !isvert ? kRotationGrowth : 1.0f;
    // Built from scratch, not on the current transform. Points are shifted first, then rotated,
    // then scaled: turning from upright to 3 at width 320, the shift (0, 160) ends as (-230, 0).
    const CGAffineTransform transform = CGAffineTransformTranslate(
        CGAffineTransformRotate(CGAffineTransformMakeScale(scale, scale), angles[orient - 1]), 0.0f,
        shift);
    return Rotation{isvert, transform};
}
