/*
 * Draws the book in memory through one painter; at 72 dots an inch with no margins, a painter unit
 * is a point, so each picture fills its sheet.
 */
#include "pdf_pages.h"

#include <QBuffer>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include "page_images.h"

QByteArray MakePdfBook(int pages, QSize points) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setPageSize(QPageSize(points, QPageSize::Point));
    writer.setPageMargins({});
    writer.setResolution(72);
    QPainter painter(&writer);
    for (int page = 0; page < pages; ++page) {
        if (page > 0) writer.newPage();
        painter.drawImage(QRect(QPoint(), points), DrawPage(points, page + 1));
    }
    // Ending the painter finishes the PDF in the buffer, so it has to come before the return.
    painter.end();
    return bytes;
}
