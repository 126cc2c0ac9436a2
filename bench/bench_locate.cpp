// Locating a page in a 1000-page book: by the position recorded in the page list (first page
// against last), against a search by name; and building the page list itself.

#include <benchmark/benchmark.h>

#include <QFile>
#include <QTemporaryDir>

#include "page_images.h"
#include "page_list.h"
#include "zip_archive.h"
#include "zip_builder.h"

namespace {

// A 1000-page book of small stored JPEG pages, in a file as books are.
class LongBook {
public:
    LongBook() {
        ZipBuilder builder;
        // Counting from 1000 gives every name four digits, page1000.jpg to page1999.jpg, so
        // sorting them as text or as numbers gives the same order.
        for (int i = 0; i < 1000; ++i) {
            builder.add({.name = "page" + QByteArray::number(1000 + i) + ".jpg",
                         .data = MakePage(QSize(160, 240), i, "jpeg"),
                         .deflated = false});
        }
        m_path = m_folder.filePath("1000 pages.zip");
        builder.write(m_path);
    }
    // Each call opens a handle of its own; the two locate benchmarks close theirs with unzClose
    // after the loop.
    unzFile open() const { return unzOpen64(hostPath().constData()); }
    QByteArray hostPath() const { return QFile::encodeName(m_path); }

private:
    QTemporaryDir m_folder;
    QString m_path;
};

const LongBook &longBook() {
    // Built on the first call, which each benchmark makes before its loop, so writing the book is
    // never timed.
    static const LongBook book;
    return book;
}

// Reads the current member whole, as decoding does.
void readCurrent(unzFile zipfile, QByteArray &buffer) {
    unz_file_info64 info;
    unzGetCurrentFileInfo64(zipfile, &info, nullptr, 0, nullptr, 0, nullptr, 0);
    // The buffer is the caller's and is kept between iterations, so its memory can be reused once
    // it has grown to the page's size.
    buffer.resize(qsizetype(info.uncompressed_size));
    unzOpenCurrentFile(zipfile);
    unzReadCurrentFile(zipfile, buffer.data(), unsigned(buffer.size()));
    unzCloseCurrentFile(zipfile);
}

size_t pageIndex(const benchmark::State &state) {
    // Any argument but 0 selects index 999, the last of the 1000 pages.
    return state.range(0) == 0 ? 0 : 999;
}

void BM_Locate_ByPosition(benchmark::State &state) {
    unzFile zipfile = longBook().open();
    // The list comes from a second, temporary archive, gone after this statement; the page is
    // copied out, so its position remains usable with the handle above.
    const BookPage page =
        ReadPageList(*OpenHostArchive(longBook().hostPath())).at(pageIndex(state));
    QByteArray buffer;
    for (auto _ : state) {
        unz64_file_pos position{page.position.offset, page.position.index};
        // Seeks straight to the recorded directory entry, so the last page needs no walk past the
        // 999 before it.
        unzGoToFilePos64(zipfile, &position);
        readCurrent(zipfile, buffer);
        benchmark::DoNotOptimize(buffer.constData());
    }
    unzClose(zipfile);
    state.SetLabel(pageIndex(state) == 0 ? "first page" : "last page");
}

void BM_Locate_ByName(benchmark::State &state) {
    unzFile zipfile = longBook().open();
    const QByteArray name =
        ReadPageList(*OpenHostArchive(longBook().hostPath())).at(pageIndex(state)).name.toLatin1();
    QByteArray buffer;
    for (auto _ : state) {
        // Starts again from the first entry each time and compares names one by one: page1999.jpg
        // is reached only after 999 others.
        unzLocateFile(zipfile, name.constData(), 0);
        readCurrent(zipfile, buffer);
        benchmark::DoNotOptimize(buffer.constData());
    }
    unzClose(zipfile);
    state.SetLabel(pageIndex(state) == 0 ? "first page" : "last page");
}

void BM_ReadPageList_1000(benchmark::State &state) {
    // Opened once outside the loop, so only the building of the list is timed.
    ZipArchive zipfile(longBook().open());
    for (auto _ : state) benchmark::DoNotOptimize(ReadPageList(zipfile).size());
}

}  // namespace

BENCHMARK(BM_Locate_ByPosition)->Arg(0)->Arg(999)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Locate_ByName)->Arg(0)->Arg(999)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReadPageList_1000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
