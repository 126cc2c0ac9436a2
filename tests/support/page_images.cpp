/*
 * Draws numbered pages and turns them into image files held in memory. DrawPage paints background,
 * border, a light band and the digits; MakePage passes its image to EncodeImage, and TgaPage
 * writes its pixels out by hand. The PNG and MNG functions draw nothing and share the chunk
 * builders. A page's pixels follow from its size, number and look alone.
 */
#include "page_images.h"

#include <zlib.h>

#include <QBuffer>
#include <QImageWriter>
#include <QPainter>
#include <QtEndian>
#include <algorithm>

#include "codec_pages.h"

namespace {

// Segments a to g of each digit, as bits 0 to 6.
constexpr unsigned char kDigitSegments[10] = {0x3F, 0x06, 0x5B, 0x4F, 0x66,
                                              0x6D, 0x7D, 0x07, 0x7F, 0x6F};

// Segment rectangles in a cell of 4 x 7 units: a top, b top right, c bottom right, d bottom,
// e bottom left, f top left, g middle.
constexpr QRectF kSegments[7] = {
    {0.5, 0, 3, 1}, {3, 0.5, 1, 3}, {3, 3.5, 1, 3}, {0.5, 6, 3, 1},
    {0, 3.5, 1, 3}, {0, 0.5, 1, 3}, {0.5, 3, 3, 1},
};

// A digit takes 5 units of width, 4 for its cell and 1 for the gap, and 7 of height. For 12 in an
// area of 100 x 70 the unit is min(100 / 10, 70 / 7) = 10; without the last gap the digits are 90
// wide and start 45 left of the centre. `number` must not be negative, as a minus sign has no
// entry in the table.
void drawNumber(QPainter &painter, QRectF area, int number) {
    const QByteArray digits = QByteArray::number(number);
    const qreal unit = std::min(area.width() / (digits.size() * 5.0), area.height() / 7.0);
    const qreal left = area.center().x() - unit * (digits.size() * 5.0 - 1.0) / 2.0;
    const qreal top = area.center().y() - unit * 3.5;
    for (qsizetype i = 0; i < digits.size(); ++i) {
        const unsigned char segments = kDigitSegments[digits[i] - '0'];
        for (int s = 0; s < 7; ++s) {
            if (!(segments & (1 << s))) continue;
            const QRectF r = kSegments[s];
            painter.fillRect(QRectF(left + (i * 5 + r.x()) * unit, top + r.y() * unit,
                                    r.width() * unit, r.height() * unit),
                             Qt::black);
        }
    }
}

// A gradient with per-pixel grain from a fixed xorshift sequence.
void fillTextured(QImage &image, int number) {
    // The product wraps at 32 bits, and its odd factor gives each number its own start: number 1
    // starts at 8.
    quint32 state = 0x9E3779B9u ^ quint32(number * 2654435761u);
    for (int y = 0; y < image.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        // On a 100 x 100 image `base` runs from 120 at the top left to 258 at the bottom right,
        // before up to 32 of grain either way, hence the clamps.
        const int shade = 150 + 80 * y / image.height();
        for (int x = 0; x < image.width(); ++x) {
            state ^= state << 13;
            state ^= state >> 17;
            state ^= state << 5;
            const int grain = int(state & 63) - 32;
            const int base = shade + 60 * x / image.width() - 30;
            // Blue takes the grain with the opposite sign, so the noise varies colour too: base
            // 150 with grain 20 gives (170, 160, 130).
            line[x] = qRgb(std::clamp(base + grain, 0, 255), std::clamp(base + grain / 2, 0, 255),
                           std::clamp(base - grain, 0, 255));
        }
    }
}

// The length counts the payload only, while the CRC covers the type and the payload. IEND thus has
// length 0 but still a CRC over its four letters.
QByteArray pngChunk(const char *type, const QByteArray &payload) {
    QByteArray chunk(4, '\0');
    qToBigEndian(quint32(payload.size()), chunk.data());
    const QByteArray body = QByteArray(type, 4) + payload;
    QByteArray crc(4, '\0');
    qToBigEndian(
        quint32(crc32(0, reinterpret_cast<const Bytef *>(body.constData()), uInt(body.size()))),
        crc.data());
    return chunk + body + crc;
}

// The chunks of a PNG of `declared` pixels, one black row of 16 bytes as its data.
QByteArray pngChunks(QSize declared) {
    // The last three bytes stay 0: deflate, the standard filters, no interlacing.
    QByteArray header(13, '\0');
    qToBigEndian(quint32(declared.width()), header.data());
    qToBigEndian(quint32(declared.height()), header.data() + 4);
    header[8] = 8;  // bit depth
    header[9] = 2;  // colour type: RGB
    // A filter byte of 0 and five black RGB pixels. The row does not grow with `declared`, which
    // keeps the file small however large a size the header names.
    const QByteArray row(16, '\0');
    const QByteArray pixels = qCompress(row).mid(4);  // zlib stream without Qt's length prefix
    return pngChunk("IHDR", header) + pngChunk("IDAT", pixels) + pngChunk("IEND", QByteArray());
}

}  // namespace

QImage DrawPage(QSize size, int number, PageLook look) {
    QImage image(size, QImage::Format_RGB32);
    if (look == PageLook::Textured) {
        fillTextured(image, number);
    } else {
        // 37 and 360 share no factor, so 360 pages in a row have different hues; number 10 gives
        // 370 % 360 = 10.
        image.fill(QColor::fromHsv((number * 37) % 360, 40, 245));
    }
    QPainter painter(&image);
    // The pen is centred on the rectangle's edge, so half its width is kept clear on each side: an
    // 800 x 1200 page has a border of 20, drawn 10 in from the edge.
    const qreal border = std::max(2, std::min(size.width(), size.height()) / 40);
    painter.setPen(QPen(Qt::black, border));
    painter.drawRect(QRectF(border / 2, border / 2, size.width() - border, size.height() - border));
    const QRectF inner(size.width() * 0.1, size.height() * 0.1, size.width() * 0.8,
                       size.height() * 0.8);
    // This translucent band keeps the digits readable over grain; they are inset a little further
    // than the band and so stay within it.
    painter.fillRect(inner.adjusted(0, inner.height() * 0.2, 0, -inner.height() * 0.2),
                     QColor(255, 255, 255, 200));
    drawNumber(painter,
               inner.adjusted(inner.width() * 0.05, inner.height() * 0.25, -inner.width() * 0.05,
                              -inner.height() * 0.25),
               number);
    return image;
}

QByteArray EncodeImage(const QImage &image, const char *format, int quality) {
    // `quality` has no effect on these two formats.
    if (qstrcmp(format, "avif") == 0) return EncodeAvif(image);
    if (qstrcmp(format, "jxl") == 0) return EncodeJxl(image);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.setQuality(quality);
    // A failed write may leave some bytes in the buffer, so they are dropped.
    return writer.write(image) ? bytes : QByteArray();
}

QByteArray MakePage(QSize size, int number, const char *format, PageLook look) {
    return EncodeImage(DrawPage(size, number, look), format);
}

QByteArray TinyGif() {
    static const char gif[] =
        "GIF89a\x01\x00\x01\x00\x80\x00\x00\xff\xff\xff\x00\x00\x00!\xf9\x04\x01\x00\x00"
        "\x00\x00,\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02D\x01\x00;";
    // The data holds zero bytes, so its length comes from the array, less the closing zero.
    return QByteArray(gif, sizeof gif - 1);
}

QByteArray PngDeclaringSize(QSize declared) {
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + pngChunks(declared);
}

QByteArray TinyMng() {
    QByteArray header(28, '\0');
    qToBigEndian(quint32(1), header.data());      // width
    qToBigEndian(quint32(1), header.data() + 4);  // height
    return QByteArray("\x8aMNG\r\n\x1a\n", 8) + pngChunk("MHDR", header) + pngChunks({1, 1}) +
           pngChunk("MEND", QByteArray());
}

QByteArray TgaPage(QSize size) {
    const QByteArray id = "page";
    QByteArray tga(18, '\0');
    // A reader skips the ID by this length: the pixels start at 18 + 4 = 22.
    tga[0] = char(id.size());
    tga[2] = 2;  // uncompressed true colour
    qToLittleEndian(quint16(size.width()), tga.data() + 12);
    qToLittleEndian(quint16(size.height()), tga.data() + 14);
    tga[16] = 24;    // bits per pixel
    tga[17] = 0x20;  // rows from the top
    tga.append(id);
    // TGA stores blue before green and red.
    const QImage page = DrawPage(size, 1).convertToFormat(QImage::Format_RGB888).rgbSwapped();
    // QImage pads its rows to 4 bytes, so they are copied one by one: a row 5 pixels wide is 15
    // bytes of 16.
    for (int y = 0; y < page.height(); ++y) {
        tga.append(reinterpret_cast<const char *>(page.constScanLine(y)), page.width() * 3);
    }
    tga.append(QByteArray(8, '\0'));  // no extension or developer area
    // The 18 bytes include the literal's closing zero, which the footer needs.
    return tga.append("TRUEVISION-XFILE.", 18);
}
