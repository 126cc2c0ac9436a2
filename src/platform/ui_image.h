#pragma once
// A decoded image that owns its pixels, with its size in points (one point per pixel) and the
// toolkit's orientation tag.

#include <QImage>
#include <QString>

#include "geometry.h"

class UIImage {
public:
    UIImage() = default;
    explicit UIImage(QImage image) : m_image(std::move(image)) {}

    // The image in a file (an icon of the bundle, say); a null image when it cannot be read.
    static UIImage imageAtPath(const QString &hostPath);

    bool isNull() const { return m_image.isNull(); }
    CGSize size() const { return {float(m_image.width()), float(m_image.height())}; }
    const QImage &imageRef() const { return m_image; }
    int orientation() const { return m_orientation; }
    void setOrientation(int orientation) { m_orientation = orientation; }

private:
    QImage m_image;
    int m_orientation = 0;
};
