#pragma once
// A decoded image that owns its pixels, with its size in points and the toolkit's orientation
// tag. An image made from pixels alone has one point per pixel; a bitmap made for a dense screen
// has more pixels than points, and is drawn scaled to its size in points.

#include <QImage>
#include <QString>

#include "geometry.h"

class UIImage {
public:
    UIImage() = default;
    explicit UIImage(QImage image)
        : m_size{float(image.width()), float(image.height())}, m_image(std::move(image)) {}
    UIImage(QImage image, CGSize size) : m_size(size), m_image(std::move(image)) {}

    // The image in a file (an icon of the bundle, say); a null image when it cannot be read.
    static UIImage imageAtPath(const QString &hostPath);

    bool isNull() const { return m_image.isNull(); }
    CGSize size() const { return m_size; }
    const QImage &imageRef() const { return m_image; }
    int orientation() const { return m_orientation; }
    void setOrientation(int orientation) { m_orientation = orientation; }

private:
    CGSize m_size;
    QImage m_image;
    int m_orientation = 0;
};
