#pragma once
// AVIF and JPEG XL files for tests, tools and benchmarks, written by their libraries' encoders
// (the toolkit's image writers write neither).

#include <QByteArray>
#include <QImage>

// Lossy, at the encoders' fastest settings; empty on failure.
QByteArray EncodeAvif(const QImage &image);
QByteArray EncodeJxl(const QImage &image);
