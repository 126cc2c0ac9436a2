// One book of 200 pages in every book format, read through the viewer as a reader reads it:
// open at the first page, a turn forwards and a turn back at rest (the page ahead prepared, the
// page before held), a jump to page 150 from the page list (the book opened there) and ten turns
// back from there; beside them what the format alone costs for the first page. Each benchmark's
// peak resident memory is reported beside its times. The zip book is the yardstick.

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <memory>

#include "archive_builder.h"
#include "book.h"
#include "book_file.h"
#include "host_paths.h"
#include "image_view.h"
#include "page_decoder.h"
#include "page_images.h"
#include "page_list.h"
#include "pdf_pages.h"
#include "peak_memory.h"
#include "pref_data.h"
#include "shared_stream.h"
#include "ui_hardware.h"
#include "ui_transition_view.h"
#include "viewing_state.h"
#include "zip_builder.h"

namespace {

constexpr int kPages = 200;
constexpr QSize kPageSize(1000, 1500);

struct Format {
    const char *name;
    const char *file;
};

// Zip (stored, as scans are), RAR5 with stored members, 7z as one solid run, tar, PDF.
constexpr Format kFormats[] = {
    {"cbz", "book.cbz"}, {"cbr", "book.cbr"}, {"cb7", "book.cb7"},
    {"cbt", "book.cbt"}, {"pdf", "book.pdf"},
};

QString LogicalPath(int format) {
    return QStringLiteral("/var/mobile/Media/Comic/") + kFormats[format].file;
}

// The books for the whole run: the same JPEG scans in each.
void WriteLibrary() {
    static QTemporaryDir dir;
    static const bool written = [] {
        SetHostRoots(dir.filePath("comics"), dir.filePath("state"));
        std::vector<ArchiveMember> members;
        ZipBuilder zip;
        for (int i = 0; i < kPages; ++i) {
            const QByteArray name = QByteArray::number(1000 + i) + ".jpg";
            const QByteArray page = MakePage(kPageSize, i + 1, "jpeg", PageLook::Textured);
            members.push_back({name, page});
            zip.add({.name = name, .data = page, .deflated = false});
        }
        QFile pdf(HostPath(LogicalPath(4)));
        return zip.write(HostPath(LogicalPath(0))) &&
               WriteArchive(ArchiveKind::Rar5, members, HostPath(LogicalPath(1))) &&
               WriteArchive(ArchiveKind::SevenZip, members, HostPath(LogicalPath(2))) &&
               WriteArchive(ArchiveKind::Tar, members, HostPath(LogicalPath(3))) &&
               pdf.open(QIODevice::WriteOnly) && pdf.write(MakePdfBook(kPages, kPageSize)) > 0;
    }();
    if (!written) std::abort();
}

// The viewer at rest: no slide under way, the page ahead prepared. The events at hand are
// handled first: a page just shown asks for the pages ahead only then.
void Rest(ImageView &view) {
    const Book &book = *view.findChild<Book *>();
    const UITransitionView *transition = view.findChild<UITransitionView *>();
    QCoreApplication::processEvents();
    while (transition->isAnimating() || book.isPreparing()) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    QCoreApplication::processEvents();
}

uint32_t Position(ImageView &view) {
    return view.findChild<Book *>()->currentPosition();
}

struct Viewer {
    Viewer() : view(CGRectMake(0, 0, 320, 480)) {
        WriteLibrary();
        InitPrefs();
        prefData.fitScreen = 1;
        UIHardware::_setStatusBarHeight(0.0f);
        IsViewingComic = 1;
        view.show();
    }
    ~Viewer() { IsViewingComic = 0; }

    void open(int format, int page) {
        view.setFile(LogicalPath(format));
        view.setPage(page);
        view.reloadFile();
        view.fitImage();
    }

    ImageView view;
};

void Report(benchmark::State &state) {
    state.counters["peak_MiB"] = PeakMiB();
    state.SetLabel(kFormats[state.range(0)].name);
}

void BM_OpenFirstPage(benchmark::State &state) {
    Viewer viewer;
    ResetPeak();
    for (auto _ : state) {
        viewer.open(int(state.range(0)), 0);
        state.PauseTiming();
        Rest(viewer.view);
        state.ResumeTiming();
    }
    Report(state);
}

// Turns from page 10 on, each once the page ahead is ready, as a reader turns.
void BM_TurnForward(benchmark::State &state) {
    Viewer viewer;
    viewer.open(int(state.range(0)), 10);
    Rest(viewer.view);
    ResetPeak();
    for (auto _ : state) {
        if (Position(viewer.view) + 2 >= uint32_t(kPages)) {
            state.PauseTiming();
            viewer.open(int(state.range(0)), 10);
            Rest(viewer.view);
            state.ResumeTiming();
        }
        viewer.view.scrollImageFileNext(nullptr, nullptr);
        state.PauseTiming();
        Rest(viewer.view);
        state.ResumeTiming();
    }
    Report(state);
}

// A turn forwards then back, the back turn timed: the page before is the one just left.
void BM_TurnBack(benchmark::State &state) {
    Viewer viewer;
    viewer.open(int(state.range(0)), 10);
    Rest(viewer.view);
    ResetPeak();
    for (auto _ : state) {
        state.PauseTiming();
        if (Position(viewer.view) + 2 >= uint32_t(kPages)) viewer.open(int(state.range(0)), 10);
        viewer.view.scrollImageFileNext(nullptr, nullptr);
        Rest(viewer.view);
        state.ResumeTiming();
        viewer.view.scrollImageFilePrev(nullptr, nullptr);
        state.PauseTiming();
        Rest(viewer.view);
        viewer.view.scrollImageFileNext(nullptr, nullptr);
        Rest(viewer.view);
        state.ResumeTiming();
    }
    Report(state);
}

// The book opened at page 150, as a page chosen in the page list opens it. Beside the time to
// the page shown, `ahead_ms` is the time from there until the pages on either side of it are
// prepared (a turn either way then only swaps a bitmap in).
void BM_JumpToPage150(benchmark::State &state) {
    Viewer viewer;
    ResetPeak();
    QElapsedTimer ahead;
    qint64 aheadNs = 0;
    for (auto _ : state) {
        viewer.open(int(state.range(0)), 150);
        state.PauseTiming();
        ahead.start();
        Rest(viewer.view);
        aheadNs += ahead.nsecsElapsed();
        state.ResumeTiming();
    }
    state.counters["ahead_ms"] = double(aheadNs) / 1e6 / double(state.iterations());
    Report(state);
}

// How many times the book's stream has started from the archive's first member; none for a book
// read on handles of its own.
int Passes(ImageView &view) {
    const std::shared_ptr<const BookFile> &file = view.findChild<Book *>()->file();
    return file && file->sharedStream() ? file->sharedStream()->passes() : 0;
}

// Ten turns back from page 150, each timed until the viewer is at rest again (the new page before
// prepared), as a reader paging backwards waits when turning faster than that. `passes` counts
// the passes through the archive the ten turns made.
void BM_TurnBackFrom150(benchmark::State &state) {
    Viewer viewer;
    viewer.open(int(state.range(0)), 150);
    Rest(viewer.view);
    const int passesBefore = Passes(viewer.view);
    ResetPeak();
    for (auto _ : state) {
        viewer.view.scrollImageFilePrev(nullptr, nullptr);
        Rest(viewer.view);
    }
    state.counters["passes"] = Passes(viewer.view) - passesBefore;
    Report(state);
}

// What the format alone costs for the first page, without the viewer or a decode: the archive
// opened and listed, the page's bytes read (inflated, in the solid 7z), or the PDF page drawn by
// the PDF engine at the screen's 320 x 480 pixels.
void BM_FirstPageFromTheFormat(benchmark::State &state) {
    WriteLibrary();
    ResetPeak();  // writing the books is not the reader's
    for (auto _ : state) {
        const std::unique_ptr<Archive> archive = OpenBookArchive(LogicalPath(int(state.range(0))));
        const BookPage first = archive->members().at(0);
        if (const std::optional<DrawnPage> drawn = archive->drawnPage(first.position)) {
            benchmark::DoNotOptimize(drawn->draw(QSize(320, 480)));
        } else {
            QByteArray data;
            if (ReadPageData(*archive, first, data) != PageReadStatus::Read) std::abort();
            benchmark::DoNotOptimize(data);
        }
    }
    Report(state);
}

void Formats(benchmark::internal::Benchmark *benchmark) {
    for (int format = 0; format < int(std::size(kFormats)); ++format) benchmark->Arg(format);
    benchmark->Unit(benchmark::kMillisecond)->Iterations(20);
}

// A jump in the solid 7z inflates 150 pages: a few iterations tell it.
void FewFormats(benchmark::internal::Benchmark *benchmark) {
    Formats(benchmark);
    benchmark->Iterations(3);
}

BENCHMARK(BM_FirstPageFromTheFormat)->Apply(Formats);
BENCHMARK(BM_OpenFirstPage)->Apply(Formats);
BENCHMARK(BM_TurnForward)->Apply(Formats);
BENCHMARK(BM_TurnBack)->Apply(Formats);
BENCHMARK(BM_JumpToPage150)->Apply(FewFormats);
BENCHMARK(BM_TurnBackFrom150)->Apply(Formats)->Iterations(10);

}  // namespace
