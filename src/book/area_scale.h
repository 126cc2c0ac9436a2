#pragma once
// Makes an image smaller by averaging the area each new pixel covers, a band of rows at a time.
//
// Qt's smooth scaling first converts an image of any pixel format but 32-bit RGB into a 32-bit
// copy of its whole size: a grey, paletted or one-bit page of 4096 x 4096 takes 64 MiB more than
// its own pixels for the moment of the copy. Here only a band of rows is converted at a time.

#include <QImage>

// `image` (any format) made `size` (no side larger than the image's) in premultiplied ARGB32.
QImage AreaScaledDown(const QImage &image, QSize size);
