// make-sample-library [--small] DIR: writes a demo library of books into DIR (made if needed).
// The same bytes on every run. --small writes the same books with tiny pages and no pages near
// the size limits: seeds for the fuzzer.

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <cstdio>
#include <functional>

#include "page_images.h"
#include "zip_builder.h"

namespace {

// Carries the output root and the size mode from main to each writer below. A writer builds its
// books in memory, takes most page sizes from page() so that one flag shrinks them, and reports
// failure by returning false, which ends the run in main.
struct Library {
    QString root;
    bool small = false;

    // A page size, shrunk for --small.
    QSize page(int width, int height) const {
        // Integer division by 25 with a floor of 8 on each side: 600 x 900 becomes 24 x 36, while
        // 160 x 240 would give 6 x 9 and is raised to 8 x 9. The floor can therefore change the
        // proportions of a small page.
        return small ? QSize(std::max(8, width / 25), std::max(8, height / 25))
                     : QSize(width, height);
    }
    // Takes a path relative to root, and the error message names that relative path.
    bool write(const QString &path, const ZipBuilder &book) const {
        const bool ok = book.write(root + "/" + path);
        if (!ok) std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return ok;
    }
};

// Pads to three digits so that names sort by number as plain text up to 999. A longer number is
// kept whole: 1000 gives four digits.
QByteArray pageName(const char *prefix, int number, const char *extension) {
    return prefix + QByteArray::number(number).rightJustified(3, '0') + "." + extension;
}

// The image formats side by side, a spread, and members that are no pages or no images.
bool writeFormats(const Library &library) {
    ZipBuilder book;
    book.add(pageName("", 1, "jpg"), MakePage(library.page(600, 900), 1, "jpeg"))
        .add(pageName("", 2, "png"), MakePage(library.page(600, 900), 2, "png"))
        .add(pageName("", 3, "webp"), MakePage(library.page(600, 900), 3, "webp"))
        .add(pageName("", 4, "jpg"), MakePage(library.page(1200, 900), 4, "jpeg"))
        .add("notes.txt", "These notes are a member of the book but no page image.\n")
        .add("empty.jpg", QByteArray())
        .addFolder("extras/")
        .add(pageName("extras/", 5, "jpg"), MakePage(library.page(600, 900), 5, "jpeg"));
    return library.write("Samples/Formats.zip", book);
}

// Member names in CP932 (with characters only its Windows form has) and in flagged UTF-8.
bool writeJapaneseNames(const Library &library) {
    // The digit 1 is written as \x31 because a hex escape takes in every hex digit after it: a
    // plain 1 after \xE6 would be read as part of that escape. The closing slash lets the same
    // bytes serve as the folder's name and as the prefix of its pages.
    const QByteArray chapter = "\x91\xE6\x31\x98\x62/";  // 第1話/
    // ページ01.jpg, 02～03.jpg (0x8160, a wave dash in strict JIS), ①②.png (NEC specials).
    ZipBuilder cp932;
    cp932.addFolder(chapter)
        .add(chapter + "\x83\x79\x81\x5B\x83\x57\x30\x31.jpg",
             MakePage(library.page(600, 900), 1, "jpeg"))
        .add(chapter + "\x30\x32\x81\x60\x30\x33.jpg", MakePage(library.page(600, 900), 2, "jpeg"))
        .add(chapter + "\x87\x40\x87\x41.png", MakePage(library.page(600, 900), 3, "png"));
    ZipBuilder utf8;
    for (int i = 1; i <= 3; ++i) {
        utf8.add({.name = "\xE3\x83\x9A\xE3\x83\xBC\xE3\x82\xB8" + QByteArray::number(i) + ".webp",
                  .data = MakePage(library.page(600, 900), i, "webp"),
                  .utf8Name = true});
    }
    return library.write(u"Samples/日本語/Shift JIS names.zip"_qs, cp932) &&
           library.write(u"Samples/日本語/UTF-8 names.zip"_qs, utf8);
}

bool writeSeries(const Library &library) {
    for (int volume = 1; volume <= 3; ++volume) {
        ZipBuilder book;
        for (int i = 1; i <= 12; ++i) {
            // The hundreds hold the volume, so no two pages of the series share a number: page 5
            // of volume 2 gets 205.
            book.add(pageName("page", i, "jpg"),
                     MakePage(library.page(640, 960), volume * 100 + i, "jpeg"));
        }
        if (!library.write(QString("Series/Volume %1.zip").arg(volume, 2, 10, QChar('0')), book)) {
            return false;
        }
    }
    ZipBuilder sketches;
    for (int i = 1; i <= 4; ++i) {
        sketches.add(pageName("sketch", i, "png"), MakePage(library.page(900, 600), i, "png"));
    }
    return library.write("Series/Extras/Sketches.zip", sketches);
}

bool writeLongBook(const Library &library) {
    ZipBuilder book;
    // The small book has 20 pages but keeps the file name used for the full one.
    const int pages = library.small ? 20 : 1000;
    for (int i = 1; i <= pages; ++i) {
        // Padding the whole name to nine characters keeps text order equal to page order: p999.jpg
        // becomes 0p999.jpg, while p1000.jpg already has nine and sorts after it. Unpadded,
        // p1000.jpg would come before p101.jpg. The pages are stored without deflate, which gains
        // little on JPEG data.
        book.add({.name = pageName("p", i, "jpg").rightJustified(9, '0'),
                  .data = MakePage(library.page(160, 240), i, "jpeg"),
                  .deflated = false});
    }
    return library.write("Long/1000 pages.zip", book);
}

// A page whose member is `size` bytes: a small JPEG followed by padding decoders ignore.
QByteArray pageOfBytes(qsizetype size, int number) {
    // The page keeps its full 600 x 900 even for --small, and size must be at least the length of
    // this JPEG, since padding can only add bytes.
    const QByteArray jpeg = MakePage(QSize(600, 900), number, "jpeg");
    return jpeg + QByteArray(size - jpeg.size(), '\0');
}

bool writeLimits(const Library &library) {
    ZipBuilder book;
    // The three members fall at 2096152, 2097152 and 2097153 bytes, so the last two differ by the
    // single byte that crosses 2 MiB. With --small the book starts at page 04.
    if (!library.small) {
        book.add("01 near 2 MiB.jpg", pageOfBytes(2097152 - 1000, 1))
            .add("02 exactly 2 MiB.jpg", pageOfBytes(2097152, 2))
            .add("03 above 2 MiB, skipped.jpg", pageOfBytes(2097153, 3));
    }
    // These sizes shrink with --small, 2000 x 3000 to 80 x 120, but the declared 100000 x 100000
    // stays in both modes. An ordinary page follows it, so a reader has something to show after
    // that one.
    book.add("04 2000x3000.jpg", MakePage(library.page(2000, 3000), 4, "jpeg"))
        .add("05 3000x2000.png", MakePage(library.page(3000, 2000), 5, "png"))
        .add("06 1391x1000.webp", MakePage(library.page(1391, 1000), 6, "webp"))
        .add("07 1390x1390.jpg", MakePage(library.page(1390, 1390), 7, "jpeg"))
        .add("08 declares 10 gigapixels.png", PngDeclaringSize(QSize(100000, 100000)))
        .add("09 after the hostile page.jpg", MakePage(library.page(600, 900), 9, "jpeg"));
    return library.write("Limits/Size limits.zip", book);
}

bool writeBroken(const Library &library) {
    // QFile does not create folders, so this one must exist before the files are opened. If it
    // cannot be made, the open below fails and returns false.
    QDir().mkpath(library.root + "/Broken");
    QFile text(library.root + "/Broken/Not an archive.zip");
    if (!text.open(QIODevice::WriteOnly)) return false;
    text.write("This file is named like a book but holds plain text.\n");
    text.close();
    ZipBuilder book;
    for (int i = 1; i <= 3; ++i)
        book.add(pageName("", i, "jpg"), MakePage(library.page(600, 900), i, "jpeg"));
    // A zip keeps its central directory at the end, so the first half of the bytes has the early
    // members but not the index that lists them.
    const QByteArray whole = book.bytes();
    QFile cut(library.root + "/Broken/Cut in half.zip");
    return cut.open(QIODevice::WriteOnly) && cut.write(whole.left(whole.size() / 2)) > 0;
}

}  // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    QStringList arguments = app.arguments().mid(1);
    Library library;
    // Removing the flag first lets it stand before or after DIR, and leaves exactly one argument
    // for the check below.
    library.small = arguments.removeAll("--small") > 0;
    if (arguments.size() != 1) {
        std::fprintf(stderr, "usage: make-sample-library [--small] DIR\n");
        return 2;
    }
    library.root = QDir(arguments.first()).absolutePath();
    const std::function<bool(const Library &)> parts[] = {
        writeFormats, writeJapaneseNames, writeSeries, writeLongBook, writeLimits, writeBroken};
    // Stops at the first writer that fails; books written before it stay on disk. The exit code is
    // then 1, against 2 for wrong usage.
    for (const auto &part : parts) {
        if (!part(library)) return 1;
    }
    return 0;
}
