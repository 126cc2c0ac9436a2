#pragma once
// Page images for tests, tools and benchmarks: a frame and a large page number drawn as
// seven-segment digits (no fonts, so the pixels are the same on every machine).

#include <QByteArray>
#include <QImage>
#include <QSize>

enum class PageLook {
    Plain,     // flat areas: small files
    Textured,  // fine deterministic grain over the page: files weigh what scanned pages weigh
};

QImage DrawPage(QSize size, int number, PageLook look = PageLook::Plain);

// `format` is a Qt image format name: "jpeg", "png", "webp", ..., or "avif" or "jxl" (written by
// their own libraries, lossy); empty on failure.
QByteArray EncodeImage(const QImage &image, const char *format, int quality = 85);

QByteArray MakePage(QSize size, int number, const char *format, PageLook look = PageLook::Plain);

// A 1 x 1 GIF (the image writers write no GIF).
QByteArray TinyGif();

// A PNG of about 100 bytes whose header declares `declared` pixels.
QByteArray PngDeclaringSize(QSize declared);

// A 1 x 1 MNG: the PNG of PngDeclaringSize({1, 1}) inside an MNG stream (nothing writes MNG).
QByteArray TinyMng();

// An uncompressed 24-bit TGA of a drawn page, with its version 2 footer (nothing writes TGA).
// It has an image ID: without one its first bytes read as a cursor's to the icon reader, which
// then claims it and fails.
QByteArray TgaPage(QSize size);
