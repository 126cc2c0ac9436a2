#pragma once
// The page scroller's arithmetic, in points on the portrait screen (y downwards): the zoom that
// fits a page, the image view's extent at a zoom, the page's start corner and the transform
// that rotates the page for an orientation. Orientations: 1 portrait, 2 upside down, 3 rotated
// by a quarter of a circle one way, 4 the other.

#include <optional>

#include "geometry.h"
#include "reading_direction.h"

inline constexpr bool IsValidOrientation(int orient) {
    return orient >= 1 && orient <= 4;
}
inline constexpr bool IsPortrait(int orient) {
    return orient == 1 || orient == 2;
}

// The zoom fitting `image` to the page `area`. Upright: the whole page shows, a page wider than
// high (a spread) fills the height. Rotated: the page fills the reader's width (the area's
// height); a spread shows half of its width.
float FitZoom(CGSize image, CGSize area, bool isvert);
// The same for an image that is one page however wide (two pages side by side): upright the
// whole page shows, rotated it fills the reader's width.
float PageFitZoom(CGSize image, CGSize area, bool isvert);

// The image view's extent on screen at zoom `percent`: the sides swap while the page is rotated.
CGSize ZoomedExtent(CGSize image, float percent, bool isvert);

// Where a fresh page starts, its top corner on the side its lines begin (right to left, upside
// down, the screen's top-left corner): the scroller either brings `rect` into view or goes to
// `offset`.
struct StartCorner {
    bool scrollToRect = false;
    CGRect rect;
    CGPoint offset;
};
StartCorner StartCornerFor(int orient, CGSize image, float percent,
                           ReadingDirection direction = ReadingDirection::RightToLeft);

// The rotation to `orient`: whether the page is upright then, and its transform. A change from
// an upright orientation to a rotated one grows the page by kRotationGrowth. No rotation for the
// current orientation or an invalid one.
struct Rotation {
    bool isvert = true;
    CGAffineTransform transform;
};
inline constexpr float kRotationGrowth = 1.4375f;
std::optional<Rotation> RotationFor(int orient, int currentOrient, bool currentIsvert,
                                    float areaWidth);
