#pragma once
// Points, sizes, rectangles and affine transforms in points, single precision, with the
// graphics library's conventions: a transform maps (x, y) to (a*x + c*y + tx, b*x + d*y + ty).

#include <QPointF>
#include <QRectF>
#include <QTransform>

struct CGPoint {
    float x = 0.0f;
    float y = 0.0f;
    friend bool operator==(const CGPoint &, const CGPoint &) = default;
};

struct CGSize {
    float width = 0.0f;
    float height = 0.0f;
    friend bool operator==(const CGSize &, const CGSize &) = default;
};

struct CGRect {
    CGPoint origin;
    CGSize size;
    friend bool operator==(const CGRect &, const CGRect &) = default;
};

inline constexpr CGPoint CGPointZero{};

// The phone's screen, portrait: the least the reader's screen in points ever holds, and the
// screen its fit, zoom and touch arithmetic was first laid down for.
inline constexpr CGSize kPhoneScreen{320.0f, 480.0f};

inline CGRect CGRectMake(float x, float y, float w, float h) {
    return CGRect{{x, y}, {w, h}};
}
inline CGPoint CGPointMake(float x, float y) {
    return CGPoint{x, y};
}
inline CGSize CGSizeMake(float w, float h) {
    return CGSize{w, h};
}

struct CGAffineTransform {
    float a = 1.0f, b = 0.0f, c = 0.0f, d = 1.0f, tx = 0.0f, ty = 0.0f;
    friend bool operator==(const CGAffineTransform &, const CGAffineTransform &) = default;
};

inline constexpr CGAffineTransform CGAffineTransformIdentity{};

CGAffineTransform CGAffineTransformMakeScale(float sx, float sy);
CGAffineTransform CGAffineTransformMakeRotation(float angle);
CGAffineTransform CGAffineTransformMakeTranslation(float tx, float ty);
// Each of these applies its operation to a point first, then t: the result is op * t.
CGAffineTransform CGAffineTransformRotate(CGAffineTransform t, float angle);
CGAffineTransform CGAffineTransformTranslate(CGAffineTransform t, float tx, float ty);
CGAffineTransform CGAffineTransformConcat(CGAffineTransform t1, CGAffineTransform t2);
CGPoint CGPointApplyAffineTransform(CGPoint p, CGAffineTransform t);

// Bridges to Qt's types.
inline QPointF toQt(CGPoint p) {
    return {p.x, p.y};
}
inline QRectF toQt(CGRect r) {
    return {r.origin.x, r.origin.y, r.size.width, r.size.height};
}
inline QTransform toQt(CGAffineTransform t) {
    return QTransform(t.a, t.b, t.c, t.d, t.tx, t.ty);
}
inline CGPoint fromQt(QPointF p) {
    return {float(p.x()), float(p.y())};
}
inline CGRect fromQt(const QRectF &r) {
    return CGRectMake(float(r.x()), float(r.y()), float(r.width()), float(r.height()));
}
