#include "page_thumbnail.h"

#include <cmath>

QSize ThumbnailPixelBox(qreal devicePixelRatio) {
    return QSize(int(std::lround(kThumbnailBox.width * devicePixelRatio)),
                 int(std::lround(kThumbnailBox.height * devicePixelRatio)));
}

PageReadStatus DecodePageThumbnail(Archive &archive, const BookPage &page, QSize pixelBox,
                                   QImage &out) {
    // An upright page fitted whole into the box; a spread fills the box's height there, and is
    // made narrower below.
    PageDecodeRequest request;
    request.area = CGSizeMake(float(pixelBox.width()), float(pixelBox.height()));
    PageDecodeState unused;
    PageImage image;
    const PageReadStatus status = DecodeBookPage(archive, page, request, unused, image);
    if (status != PageReadStatus::Read) return status;
    out = std::move(image.bitmap);
    if (out.width() > pixelBox.width() || out.height() > pixelBox.height()) {
        out = out.scaled(pixelBox, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    }
    return status;
}
