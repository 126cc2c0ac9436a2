/*
 * Builds affine transforms and applies them to points as row vector times matrix, so in a
 * concatenation the left operand acts first; rotate and translate rely on this by passing their
 * own step as the left operand.
 */
#include "geometry.h"

#include <algorithm>
#include <cmath>

CGAffineTransform CGAffineTransformMakeScale(float sx, float sy) {
    return {sx, 0.0f, 0.0f, sy, 0.0f, 0.0f};
}

// The angle is in radians; a quarter turn takes (1, 0) to about (0, 1).
CGAffineTransform CGAffineTransformMakeRotation(float angle) {
    const float s = std::sin(angle);
    const float c = std::cos(angle);
    return {c, s, -s, c, 0.0f, 0.0f};
}

CGAffineTransform CGAffineTransformMakeTranslation(float tx, float ty) {
    return {1.0f, 0.0f, 0.0f, 1.0f, tx, ty};
}

CGAffineTransform CGAffineTransformConcat(CGAffineTransform t1, CGAffineTransform t2) {
    return {t1.a * t2.a + t1.b * t2.c,           t1.a * t2.b + t1.b * t2.d,
            t1.c * t2.a + t1.d * t2.c,           t1.c * t2.b + t1.d * t2.d,
            t1.tx * t2.a + t1.ty * t2.c + t2.tx, t1.tx * t2.b + t1.ty * t2.d + t2.ty};
}

CGAffineTransform CGAffineTransformRotate(CGAffineTransform t, float angle) {
    return CGAffineTransformConcat(CGAffineTransformMakeRotation(angle), t);
}

CGAffineTransform CGAffineTransformTranslate(CGAffineTransform t, float tx, float ty) {
    // With t scaling by 2, an offset of 5 moves the origin to 10.
    return CGAffineTransformConcat(CGAffineTransformMakeTranslation(tx, ty), t);
}

CGPoint CGPointApplyAffineTransform(CGPoint p, CGAffineTransform t) {
    return {t.a * p.x + t.c * p.y + t.tx, t.b * p.x + t.d * p.y + t.ty};
}
