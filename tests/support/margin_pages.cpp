/*
 * Paints art on flat paper, then applies the one kind of noise asked for. Specks are painted while
 * the painter is open; grain and JPEG change the finished pixels, so the painter's block must end
 * first. The random generators have fixed seeds, so equal arguments give the same grain and
 * specks.
 */
#include "margin_pages.h"

#include <QPainter>
#include <QRandomGenerator>

#include "page_images.h"

namespace {

void drawArt(QPainter &painter, QRect art) {
    painter.fillRect(art, QColor(120, 150, 190));
    painter.setClipRect(art);
    painter.setPen(QPen(QColor(30, 30, 40), 3));
    const int step = std::max(8, art.width() / 12);
    // The strokes rise to the right at 45 degrees, so they start one art height left of the art to
    // reach its top left corner; the clip cuts the overhang. A width of 240 gives a step of 20, a
    // width of 60 the minimum of 8.
    for (int x = art.left() - art.height(); x < art.right(); x += step) {
        painter.drawLine(x, art.bottom(), x + art.height(), art.top());
    }
    painter.fillRect(
        art.adjusted(art.width() / 4, art.height() / 4, -art.width() / 4, -art.height() / 4),
        QColor(230, 90, 60));
    painter.setClipping(false);
}

void addGrain(QImage &page) {
    QRandomGenerator random(7);
    for (int y = 0; y < page.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(page.scanLine(y));
        for (int x = 0; x < page.width(); ++x) {
            // The offset runs from -6 to 6 and is shared by the three channels, so grain shifts
            // brightness rather than hue. On pure white the clamp lets it only darken.
            const int d = int(random.bounded(13u)) - 6;
            const QRgb c = line[x];
            line[x] = qRgb(std::clamp(qRed(c) + d, 0, 255), std::clamp(qGreen(c) + d, 0, 255),
                           std::clamp(qBlue(c) + d, 0, 255));
        }
    }
}

void addSpecks(QPainter &painter, QSize size, QRect art, QColor paper) {
    const QColor dust = paper.lightness() > 128 ? QColor(40, 40, 40) : QColor(220, 220, 220);
    QRandomGenerator random(11);
    for (int placed = 0; placed < 12;) {
        const QRect speck(int(random.bounded(size.width() - 3)),
                          int(random.bounded(size.height() - 3)), 3, 3);
        // Specks stay 20 pixels clear of the art. A rejected position isn't counted, so the loop
        // needs room outside that border to finish.
        if (speck.intersects(art.adjusted(-20, -20, 20, 20))) continue;
        painter.fillRect(speck, dust);
        ++placed;
    }
}

}  // namespace

QImage DrawMarginPage(QSize size, QRect art, QColor paper, MarginNoise noise) {
    QImage page(size, QImage::Format_RGB32);
    page.fill(paper);
    art &= QRect(QPoint(0, 0), size);
    {
        QPainter painter(&page);
        if (!art.isEmpty()) drawArt(painter, art);
        if (noise == MarginNoise::Specks) addSpecks(painter, size, art, paper);
    }
    if (noise == MarginNoise::Grain) addGrain(page);
    if (noise == MarginNoise::Jpeg) {
        // Converting back gives the same pixel format as the other kinds of noise; if encoding
        // fails the page is null.
        page =
            QImage::fromData(EncodeImage(page, "jpeg", 40)).convertToFormat(QImage::Format_RGB32);
    }
    return page;
}

QImage DrawPageOnPaper(QSize size, int number, double artShare) {
    // A 1000 x 1500 page with a share of 0.5 gets 500 x 750 art at (250, 375).
    const QSize art(int(size.width() * artShare), int(size.height() * artShare));
    QImage page(size, QImage::Format_RGB32);
    page.fill(Qt::white);
    QPainter painter(&page);
    painter.drawImage(QPoint((size.width() - art.width()) / 2, (size.height() - art.height()) / 2),
                      DrawPage(art, number, PageLook::Textured));
    return page;
}
