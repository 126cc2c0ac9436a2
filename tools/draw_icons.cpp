// Draws the four list icons into a folder: "folder" for folder rows and, for books, "books"
// (unread: a full blue dot), "bookss" (in progress: a half-filled orange ring) and "booksf"
// (finished: a green disc with a check mark). The three book marks differ in colour and shape,
// so they stay apart at 12 points; they are drawn at 64 pixels and scaled down when shown.
//
// Usage: draw-icons DIR

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <cstdio>
#include <functional>

namespace {

constexpr int kSize = 64;

QImage drawIcon(const std::function<void(QPainter &)> &draw) {
    QImage image(kSize, kSize, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    draw(painter);
    return image;
}

void drawFolder(QPainter &painter) {
    QPainterPath back;
    back.addRoundedRect(QRectF(4, 10, 24, 12), 3, 3);
    back.addRoundedRect(QRectF(4, 15, 56, 41), 4, 4);
    painter.setPen(QPen(QColor(0x2f, 0x6f, 0xb8), 1.5));
    painter.setBrush(QColor(0x5a, 0x9b, 0xe0));
    painter.drawPath(back.simplified());
    QLinearGradient front(0, 22, 0, 56);
    front.setColorAt(0.0, QColor(0xa9, 0xd2, 0xfb));
    front.setColorAt(1.0, QColor(0x6c, 0xac, 0xf0));
    painter.setBrush(front);
    painter.drawRoundedRect(QRectF(4, 23, 56, 33), 4, 4);
}

void drawUnread(QPainter &painter) {
    QRadialGradient fill(QPointF(26, 24), 34);
    fill.setColorAt(0.0, QColor(0x6c, 0xb4, 0xff));
    fill.setColorAt(1.0, QColor(0x0a, 0x64, 0xe0));
    painter.setPen(QPen(QColor(0x06, 0x4a, 0xb0), 3));
    painter.setBrush(fill);
    painter.drawEllipse(QRectF(6, 6, 52, 52));
}

void drawInProgress(QPainter &painter) {
    const QRectF disc(7, 7, 50, 50);
    const QColor orange(0xf0, 0x8a, 0x00);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    painter.drawEllipse(disc);
    painter.setBrush(orange);
    painter.drawPie(disc, 90 * 16, 180 * 16);  // the left half: read so far
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(orange, 6));
    painter.drawEllipse(disc);
}

void drawFinished(QPainter &painter) {
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0x2e, 0xa8, 0x3a));
    painter.drawEllipse(QRectF(4, 4, 56, 56));
    QPainterPath check;
    check.moveTo(17, 33);
    check.lineTo(28, 44);
    check.lineTo(48, 21);
    painter.setPen(QPen(Qt::white, 8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(check);
}

}  // namespace

int main(int argc, char **argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: draw-icons DIR\n");
        return 2;
    }
    const QDir dir(QString::fromLocal8Bit(argv[1]));
    const std::pair<const char *, void (*)(QPainter &)> icons[] = {
        {"folder", drawFolder},
        {"books", drawUnread},
        {"bookss", drawInProgress},
        {"booksf", drawFinished},
    };
    for (const auto &[name, draw] : icons) {
        const QString path = dir.filePath(QString::fromLatin1(name) + ".png");
        if (!drawIcon(draw).save(path)) {
            std::fprintf(stderr, "draw-icons: cannot write %s\n", qPrintable(path));
            return 1;
        }
    }
    return 0;
}
