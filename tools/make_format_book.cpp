// make-format-book FILE IMAGE-FORMAT R,G,B [R,G,B ...]: writes a book of one solid-colour page
// of 320 x 480 per colour, in the book format its extension names (.cbr RAR5, .rar RAR4, .cb7,
// .cbt, .pdf, else zip), its pages named 01, 02, ... and encoded in IMAGE-FORMAT ("png", "avif",
// "jxl", ...; a PDF draws them). For the end-to-end tests, which tell pages apart by colour.

#include <QCoreApplication>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <cstdio>

#include "archive_builder.h"
#include "page_images.h"
#include "zip_builder.h"

namespace {

constexpr QSize kPage(320, 480);

bool writePdf(const QString &path, const std::vector<QImage> &pages) {
    QPdfWriter writer(path);
    writer.setPageSize(QPageSize(kPage, QPageSize::Point));
    writer.setPageMargins({});
    writer.setResolution(72);
    QPainter painter(&writer);
    for (size_t i = 0; i < pages.size(); ++i) {
        if (i > 0) writer.newPage();
        painter.drawImage(QRect(QPoint(), kPage), pages[i]);
    }
    return painter.end();
}

}  // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments().mid(1);
    if (arguments.size() < 3) {
        std::fprintf(stderr, "usage: make-format-book FILE IMAGE-FORMAT R,G,B [R,G,B ...]\n");
        return 2;
    }
    const QString path = arguments[0];
    const QByteArray format = arguments[1].toLatin1();
    std::vector<QImage> pages;
    std::vector<ArchiveMember> members;
    for (const QString &colour : arguments.mid(2)) {
        const QStringList rgb = colour.split(',');
        if (rgb.size() != 3) return 2;
        QImage page(kPage, QImage::Format_RGB32);
        page.fill(QColor(rgb[0].toInt(), rgb[1].toInt(), rgb[2].toInt()));
        pages.push_back(page);
        const QByteArray name = QByteArray::number(pages.size()).rightJustified(2, '0');
        members.push_back({name + "." + format, EncodeImage(page, format.constData())});
    }
    const QString extension = path.section('.', -1).toLower();
    bool written = false;
    if (extension == "pdf") {
        written = writePdf(path, pages);
    } else if (extension == "cbr" || extension == "rar" || extension == "cb7" ||
               extension == "cbt") {
        const ArchiveKind kind = extension == "cbr"   ? ArchiveKind::Rar5
                                 : extension == "rar" ? ArchiveKind::Rar4
                                 : extension == "cb7" ? ArchiveKind::SevenZip
                                                      : ArchiveKind::Tar;
        written = WriteArchive(kind, members, path);
    } else {
        ZipBuilder zip;
        for (const ArchiveMember &member : members) zip.add(member.name, member.data);
        written = zip.write(path);
    }
    if (!written) std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
    return written ? 0 : 1;
}
