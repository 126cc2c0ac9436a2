// make-bench-book FILE [PAGES]: writes the benchmark book, PAGES (200) pages of 1600 x 2400
// JPEG scans of about 0.7 MB each, numbered so that every page shows its own pixels. The same
// bytes on every run.

#include <QCoreApplication>
#include <cstdio>
#include <cstdlib>

#include "page_images.h"
#include "zip_builder.h"

int main(int argc, char **argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: make-bench-book FILE [PAGES]\n");
        return 2;
    }
    QCoreApplication application(argc, argv);
    const int pages = argc > 2 ? std::atoi(argv[2]) : 200;
    ZipBuilder book;
    for (int i = 0; i < pages; ++i) {
        book.add({.name = QByteArray::number(1000 + i) + ".jpg",
                  .data = MakePage({1600, 2400}, i + 1, "jpeg", PageLook::Textured),
                  .deflated = false});
    }
    return book.write(QString::fromLocal8Bit(argv[1])) ? 0 : 1;
}
