#pragma once
// AVIF pages, through libavif.

#include "codec_image.h"

CodecHeader ReadAvifHeader(const QByteArray &data);
QImage DecodeAvif(const QByteArray &data, QSize declared);
