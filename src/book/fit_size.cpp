#include "fit_size.h"

#include <climits>
#include <cmath>

namespace {

// Pages whose shape is this close to the screen's are stretched to fill it exactly.
constexpr float kStretchTolerance = 0.05f;
constexpr float kSideLimit = 1390.0f;
constexpr float kLimitedSide = 1000.0f;

// Truncates; a side too long for an int (a hostile 1-pixel-high strip fitted to the screen)
// saturates, and the caller refuses to draw it.
int truncated(float side) {
    return side < float(INT_MAX) ? int(side) : INT_MAX;
}

QSize truncated(float width, float height) {
    return QSize(truncated(width), truncated(height));
}

QSize portraitFit(float w, float h, CGSize screen) {
    if (w > h) return truncated(w * screen.height / h, screen.height);
    const float rh = screen.height / h;
    const float rw = screen.width / w;
    if (std::fabs(rh - rw) < kStretchTolerance) return truncated(screen.width, screen.height);
    const float s = rw < rh ? rw : rh;
    return truncated(w * s, h * s);
}

// Turned, the reader's width is the screen's height; a spread shows half of its width.
QSize landscapeFit(float w, float h, CGSize screen) {
    const float spreadWidth = 2.0f * screen.height;
    if (w > h) return truncated(spreadWidth, h * spreadWidth / w);
    return truncated(screen.height, h * screen.height / w);
}

// Outside [0.95, 1.05], compared in double; NaN compares false both ways and so stays inside.
bool outsideBand(float quotient) {
    const double value = quotient;
    return value < 0.95 || value > 1.05;
}

}  // namespace

QSize FitScreenSize(CGSize image, int orient, CGSize screen) {
    switch (orient) {
        case 1:
        case 2:
            return portraitFit(image.width, image.height, screen);
        case 3:
        case 4:
            return landscapeFit(image.width, image.height, screen);
        default:
            return QSize(0, 0);
    }
}

bool DiffersByMoreThan5Percent(CGSize image, CGSize previous) {
    const float shape = (image.width / image.height) / (previous.width / previous.height);
    const float width = image.width / previous.width;
    const float height = image.height / previous.height;
    return outsideBand(shape) || outsideBand(width) || outsideBand(height);
}

QSize LimitedSize(CGSize image) {
    if (!(image.width > kSideLimit || image.height > kSideLimit)) return QSize(0, 0);
    const int wi = int(image.width);
    const int hi = int(image.height);
    const float ratio = float(wi) / float(hi);
    if (wi > hi) return truncated(kLimitedSide, kLimitedSide / ratio);
    return truncated(ratio * kLimitedSide, kLimitedSide);
}
