// From the touch-up on the next-page button to the first frame on screen whose pixels differ
// from the page before, for fit-screen pages (1600 x 2400 JPEG shown at 320 x 480), with the
// page ahead decoded ahead of the turn and without, beside the decoding of the same pages alone.
// With the page ready the turn only swaps it in; without, it costs the decoding and little more.

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QScreen>
#include <QTemporaryDir>
#include <memory>

#include "host_paths.h"
#include "image_view.h"
#include "margin_pages.h"
#include "page_decoder.h"
#include "page_images.h"
#include "peak_memory.h"
#include "pref_data.h"
#include "reader_settings.h"
#include "ui_hardware.h"
#include "ui_image_view.h"
#include "ui_transition_view.h"
#include "viewing_state.h"
#include "zip_builder.h"

namespace {

constexpr int kPages = 12;
const char kBook[] = "/var/mobile/Media/Comic/pages.zip";
const char kSpreads[] = "/var/mobile/Media/Comic/spreads.zip";
const char kMargins[] = "/var/mobile/Media/Comic/margins.zip";

// One book for the whole run, its pages numbered so that each decodes to its own pixels.
const QTemporaryDir &Library() {
    static QTemporaryDir dir;
    static const bool written = [] {
        SetHostRoots(dir.filePath("comics"), dir.filePath("state"));
        ZipBuilder zip;
        for (int i = 0; i < kPages; ++i) {
            const QByteArray page =
                EncodeImage(DrawPage(QSize(1600, 2400), i + 1, PageLook::Textured), "jpeg", 85);
            zip.add(QByteArray::number(100 + i) + ".jpg", page);
        }
        // The same pages as two-page spreads, for the modes that read them otherwise.
        ZipBuilder spreads;
        for (int i = 0; i < kPages; ++i) {
            const QByteArray page =
                EncodeImage(DrawPage(QSize(2400, 1600), i + 1, PageLook::Textured), "jpeg", 85);
            spreads.add(QByteArray::number(100 + i) + ".jpg", page);
        }
        // The same pages again with margins of white paper, 7.5 % of each side.
        ZipBuilder margins;
        for (int i = 0; i < kPages; ++i) {
            const QByteArray page =
                EncodeImage(DrawPageOnPaper(QSize(1600, 2400), i + 1), "jpeg", 85);
            margins.add(QByteArray::number(100 + i) + ".jpg", page);
        }
        return zip.write(HostPath(kBook)) && spreads.write(HostPath(kSpreads)) &&
               margins.write(HostPath(kMargins));
    }();
    (void)written;
    return dir;
}

// What the window shows: the offscreen platform's copy of its backing store.
QImage Screen(QWidget &window) {
    return window.screen()->grabWindow(window.winId()).toImage();
}

// Handles events for `ms` milliseconds: what the window does in that time, unwatched.
void Settle(int ms) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

// The next-page button: bottom right, bottom left in a book read left to right.
void Release(QWidget *widget, QEvent::Type type, bool leftToRight = false) {
    const QPointF at(leftToRight ? 20 : 300, 470);
    QMouseEvent event(type, at, widget->mapToGlobal(at), Qt::LeftButton,
                      type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &event);
}

void OpenAtFirstPage(ImageView &view) {
    view.setFile(kBook);
    view.reloadFile();
    view.fitImage();
}

void BM_DecodeOnly(benchmark::State &state) {
    Library();
    const std::unique_ptr<Archive> zip = OpenBookArchive(kBook);
    const std::vector<BookPage> pages = ReadPageList(*zip);
    PageDecodeState decode;
    int next = 0;
    for (auto _ : state) {
        PageImage image;
        DecodeBookPage(*zip, pages[next++ % kPages], {1, true}, decode, image);
        benchmark::DoNotOptimize(image.bitmap.constBits());
    }
}
BENCHMARK(BM_DecodeOnly)->Unit(benchmark::kMillisecond);

// Argument 1: the page ahead is ready (the reader rested on the page); 0: nothing is read ahead.
void BM_TouchUpToFirstFrame(benchmark::State &state) {
    const bool ahead = state.range(0) == 1;
    Library();
    InitPrefs();
    UIHardware::_setStatusBarHeight(0.0f);
    IsViewingComic = ahead ? 1 : 0;
    ImageView view(CGRectMake(0, 0, 320, 480));
    view.show();
    OpenAtFirstPage(view);
    QCoreApplication::processEvents();
    const Book &book = *view.findChild<Book *>();
    const UITransitionView *transition = view.findChild<UITransitionView *>();
    for (auto _ : state) {
        if (book.currentPosition() + 1 >= uint32_t(kPages)) OpenAtFirstPage(view);
        while (transition->isAnimating() ||
               (ahead && !book.holdsPrepared(book.preparedFor(book.currentPosition() + 1)))) {
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        }
        QCoreApplication::processEvents();
        const QImage before = Screen(view);
        auto *shown = qobject_cast<ScrollImage *>(transition->currentView());
        Release(shown, QEvent::MouseButtonPress);
        QElapsedTimer clock;
        clock.start();
        Release(shown, QEvent::MouseButtonRelease);
        qint64 elapsed = 0;
        do {
            QCoreApplication::processEvents();
            elapsed = clock.nsecsElapsed();  // the end of the pass that painted the frame
        } while (Screen(view) == before);
        state.SetIterationTime(double(elapsed) / 1e9);
    }
    IsViewingComic = 0;
}
// Each turn waits for the slide before it (0.3 s) that the timed part leaves out, so the run is
// held to a fixed count: grown to the usual half second of timed turns it would take minutes.
BENCHMARK(BM_TouchUpToFirstFrame)
    ->Arg(1)
    ->Arg(0)
    ->Iterations(40)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// A book with the page ahead ready, by reading mode, all in one run: 0 every mode off, 1 "Left
// to right", 2 "Split wide pages" (each spread shown as two halves, a turn goes half by half),
// 3 "Crop margins", 4 "Two pages in landscape" (a turn shows the next two pages side by side);
// the second argument the book, 0 the spreads, 1 the pages with margins, 2 the pages turned
// sideways. Reports the peak resident memory of the turns beside their time.
void BM_TurnByMode(benchmark::State &state) {
    const int mode = int(state.range(0));
    const bool turned = state.range(1) == 2;
    const char *file = turned ? kBook : state.range(1) == 1 ? kMargins : kSpreads;
    Library();
    InitPrefs();
    readerSettings = ReaderSettings();
    readerSettings.leftToRight = mode == 1;
    readerSettings.splitWidePages = mode == 2;
    readerSettings.cropMargins = mode == 3;
    readerSettings.twoPages = mode == 4;
    UIHardware::_setStatusBarHeight(0.0f);
    IsViewingComic = 1;
    ImageView view(CGRectMake(0, 0, 320, 480));
    view.show();
    if (turned) {
        view.setOrientation(3);
        Settle(1000);  // the rotation and the refit after it
    }
    auto open = [&] {
        view.setFile(file);
        view.reloadFile();
        view.fitImage();
    };
    open();
    const Book &book = *view.findChild<Book *>();
    const UITransitionView *transition = view.findChild<UITransitionView *>();
    ResetPeak();
    const long long mainDecodes = MainThreadDecodeCount(), decodes = DecodedPageCount();
    // The next-page button: turned, it lies at the screen's bottom left, as left to right.
    const bool bottomLeft = mode == 1 || turned;
    for (auto _ : state) {
        if (book.lastShown() + 1 >= uint32_t(kPages)) open();
        QCoreApplication::processEvents();
        while (transition->isAnimating() || book.isPreparing()) {
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        }
        QCoreApplication::processEvents();
        const QImage before = Screen(view);
        auto *shown = qobject_cast<ScrollImage *>(transition->currentView());
        Release(shown, QEvent::MouseButtonPress, bottomLeft);
        QElapsedTimer clock;
        clock.start();
        Release(shown, QEvent::MouseButtonRelease, bottomLeft);
        qint64 elapsed = 0;
        do {
            QCoreApplication::processEvents();
            elapsed = clock.nsecsElapsed();
        } while (Screen(view) == before);
        state.SetIterationTime(double(elapsed) / 1e9);
    }
    state.counters["peak_MiB"] = PeakMiB();
    // Pages decoded on the main thread (a turn that found nothing ready) and on any thread.
    state.counters["main_decodes"] = double(MainThreadDecodeCount() - mainDecodes);
    state.counters["decodes"] = double(DecodedPageCount() - decodes);
    readerSettings = ReaderSettings();
    IsViewingComic = 0;
}
BENCHMARK(BM_TurnByMode)
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({2, 0})
    ->Args({0, 1})
    ->Args({3, 1})
    ->Args({0, 2})
    ->Args({4, 2})
    ->Iterations(40)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
