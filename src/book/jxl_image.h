#pragma once
// JPEG XL pages, through libjxl.

#include "codec_image.h"

CodecHeader ReadJxlHeader(const QByteArray &data);
QImage DecodeJxl(const QByteArray &data, QSize declared);
