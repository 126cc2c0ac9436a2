// make-fuzz-seeds DIR: writes the book fuzzer's extra seeds into DIR: books of one page in each
// image format the reader meets (a progressive JPEG among them), a JPEG of thousands of scans,
// a strip that the fit rules stretch across the screen, members sharing one run of zeros, and a
// member whose directory record holds its size in a zip64 field.

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <cstdio>

#include "hostile_books.h"
#include "page_images.h"
#include "zip_builder.h"

namespace {

bool writeFile(const QString &path, const QByteArray &bytes) {
    QFile file(path);
    const bool ok = file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
    if (!ok) std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
    return ok;
}

QByteArray onePage(const QByteArray &name, const QByteArray &data) {
    return ZipBuilder().add(name, data).bytes();
}

}  // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments().mid(1);
    if (arguments.size() != 1 || !QDir().mkpath(arguments[0])) {
        std::fprintf(stderr, "usage: make-fuzz-seeds DIR\n");
        return 2;
    }
    const QDir dir(arguments[0]);
    const std::pair<const char *, QByteArray> seeds[] = {
        {"progressive-jpeg.zip", onePage("1.jpg", JpegWithScans({48, 72}, 10))},
        {"baseline-jpeg.zip", onePage("1.jpg", MakePage({48, 72}, 1, "jpeg"))},
        {"png.zip", onePage("1.png", MakePage({48, 72}, 1, "png"))},
        {"webp.zip", onePage("1.webp", MakePage({48, 72}, 1, "webp"))},
        {"gif.zip", onePage("1.gif", TinyGif())},
        {"many-scans.zip", onePage("1.jpg", JpegWithScans({16, 16}, 200))},
        {"strip.zip", onePage("1.png", MakePage({2900, 10}, 1, "png"))},
        {"shared-zeros.zip", SharedZerosBook(8, 64 * 1024)},
        {"text-members.zip", TextMembersBook(8)},
    };
    for (const auto &[name, bytes] : seeds) {
        if (!writeFile(dir.filePath(name), bytes)) return 1;
    }
    return 0;
}
