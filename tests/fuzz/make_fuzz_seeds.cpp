// make-fuzz-seeds DIR [zip|stream|pdf]: writes a book fuzzer's extra seeds into DIR. For the
// RAR, 7z and tar fuzzer, a two-page book in each format; for the PDF fuzzer, a two-page
// document; for the zip fuzzer (the default), books of one page in each image format the reader
// meets (a progressive JPEG among them), a strip that the fit rules stretch across the screen,
// members sharing one run of zeros, text members, and books at each bound the reader keeps and
// one step past it: the page byte limit, the JPEG scan limit (also behind stray bytes), the
// decode bound, members that only look like images, zip64 fields and long names.

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <cstdio>
#include <vector>

#include "archive_builder.h"
#include "hostile_books.h"
#include "jpeg_markers.h"
#include "page_decoder.h"
#include "page_images.h"
#include "pdf_pages.h"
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

// A small PNG followed by zeros (which PNG readers ignore after its end) up to `bytes`.
QByteArray pngOf(qsizetype bytes) {
    const QByteArray png = MakePage({48, 72}, 1, "png");
    return png + QByteArray(bytes - png.size(), '\0');
}

// A PNG's signature and header chunk, then zeros.
QByteArray pngLookAlike(qsizetype bytes) {
    const QByteArray head = PngDeclaringSize({600, 900}).left(8 + 8 + 13 + 4);
    return head + QByteArray(bytes - head.size(), '\0');
}

bool writeSeeds(const QDir &dir, const std::vector<std::pair<const char *, QByteArray>> &seeds) {
    for (const auto &[name, bytes] : seeds) {
        if (!writeFile(dir.filePath(name), bytes)) return false;
    }
    return true;
}

// Books of two pages and a text member in each archive format the stream reader takes.
std::vector<std::pair<const char *, QByteArray>> streamSeeds() {
    const std::vector<ArchiveMember> members = {
        {"1.jpg", MakePage({48, 72}, 1, "jpeg")},
        {"2.png", MakePage({48, 72}, 2, "png")},
        {"notes.txt", "credits\n"},
    };
    return {
        {"rar4.cbr", BuildArchive(ArchiveKind::Rar4, members)},
        {"rar5.cbr", BuildArchive(ArchiveKind::Rar5, members)},
        {"solid.cb7", BuildArchive(ArchiveKind::SevenZip, members)},
        {"tar.cbt", BuildArchive(ArchiveKind::Tar, members)},
    };
}

}  // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments().mid(1);
    const QString kind = arguments.value(1, "zip");
    if (arguments.size() < 1 || arguments.size() > 2 || !QDir().mkpath(arguments[0])) {
        std::fprintf(stderr, "usage: make-fuzz-seeds DIR [zip|stream|pdf]\n");
        return 2;
    }
    const QDir dir(arguments[0]);
    if (kind == "stream") return writeSeeds(dir, streamSeeds()) ? 0 : 1;
    if (kind == "pdf")
        return writeFile(dir.filePath("pages.pdf"), MakePdfBook(2, {40, 60})) ? 0 : 1;
    const std::vector<std::pair<const char *, QByteArray>> seeds = {
        {"progressive-jpeg.zip", onePage("1.jpg", JpegWithScans({48, 72}, 10))},
        {"baseline-jpeg.zip", onePage("1.jpg", MakePage({48, 72}, 1, "jpeg"))},
        {"png.zip", onePage("1.png", MakePage({48, 72}, 1, "png"))},
        {"webp.zip", onePage("1.webp", MakePage({48, 72}, 1, "webp"))},
        {"gif.zip", onePage("1.gif", TinyGif())},
        {"many-scans.zip", onePage("1.jpg", JpegWithScans({16, 16}, 200))},
        {"strip.zip", onePage("1.png", MakePage({2900, 10}, 1, "png"))},
        {"shared-zeros.zip", SharedZerosBook(8, 64 * 1024)},
        {"text-members.zip", TextMembersBook(8)},
        {"page-at-the-byte-bound.zip", onePage("1.png", pngOf(qsizetype(kMaxPageBytes)))},
        {"page-past-the-byte-bound.zip", onePage("1.png", pngOf(qsizetype(kMaxPageBytes) + 1))},
        {"scans-at-the-bound.zip", onePage("1.jpg", JpegWithScans({16, 16}, kMaxJpegScans))},
        {"scans-past-the-bound.zip", onePage("1.jpg", JpegWithScans({16, 16}, kMaxJpegScans + 1))},
        {"scans-behind-a-stray-byte.zip",
         onePage("1.jpg", JpegWithBytesAfter(JpegWithScans({16, 16}, 200), 1, QByteArray(1, 0)))},
        {"png-at-the-decode-bound.zip", onePage("1.png", PngDeclaringSize({4096, 4096}))},
        {"png-past-the-decode-bound.zip", onePage("1.png", PngDeclaringSize({4097, 4096}))},
        {"look-alikes.zip",
         SharedMemberBook(16, pngLookAlike(512 * 1024), "page-", MakePage({48, 72}, 1, "png"))},
        {"zip64-fields.zip", Zip64FieldsBook(MakePage({48, 72}, 1, "png"),
                                             {.size = true, .packedSize = true, .offset = true})},
        {"long-names.zip", LongNamesBook(8, 60000)},
        {"avif.zip", onePage("1.avif", MakePage({48, 72}, 1, "avif"))},
        {"jxl.zip", onePage("1.jxl", MakePage({48, 72}, 1, "jxl"))},
    };
    return writeSeeds(dir, seeds) ? 0 : 1;
}
