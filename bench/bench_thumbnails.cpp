// The page list's pictures of a 200-page book of 1600 x 2400 JPEG scans: the list scrolled top to
// bottom at 60 rows a second, each 60 Hz frame's main-thread time (the scroll, the pictures that
// arrived, the painting), with pictures and without; the first screen of pictures, decoded and
// from the disk cache; and beside them what the first screen costs when each picture is a full
// decode then a scale on the main thread.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>

#include "host_paths.h"
#include "page_decoder.h"
#include "page_images.h"
#include "page_thumbnail.h"
#include "page_thumbnails.h"
#include "reader_settings.h"
#include "ui_image_and_text_table_cell.h"
#include "ui_window.h"
#include "zip_builder.h"
#include "zip_file_browser.h"

namespace {

constexpr int kPages = 200;
constexpr int kDistinctPages = 10;  // the scans repeat, so the book is made in seconds
constexpr qint64 kFrameNs = 16666667;
const QString kBook = QStringLiteral("/var/mobile/Media/Comic/book.zip");

class Library {
public:
    Library() {
        SetHostRoots(m_comics.path(), m_state.path());
        std::vector<QByteArray> scans;
        for (int i = 0; i < kDistinctPages; ++i) {
            scans.push_back(MakePage({1600, 2400}, i + 1, "jpeg", PageLook::Textured));
        }
        ZipBuilder book;
        for (int i = 0; i < kPages; ++i) {
            book.add({.name = QByteArray::number(1000 + i) + ".jpg",
                      .data = scans[size_t(i % kDistinctPages)],
                      .deflated = false});
        }
        book.write(HostPath(kBook));
    }

private:
    QTemporaryDir m_comics;
    QTemporaryDir m_state;
};

void makeLibrary() {
    static const Library library;
}

// The page list on screen, as the reader shows it, with its pictures from `cache`.
class PageListOnScreen {
public:
    PageListOnScreen(bool pictures, const QString &cache) : m_thumbnails(cache) {
        readerSettings.pageThumbnails = pictures;
        m_browser = new ZipFileBrowser(CGRectMake(0, 0, 320, 460));
        m_browser->setThumbnails(&m_thumbnails);
        m_window.setContentView(m_browser);
        m_window.show();
        QCoreApplication::processEvents();
    }
    ZipFileBrowser &browser() { return *m_browser; }
    PageThumbnails &thumbnails() { return m_thumbnails; }
    void paint() { m_window.repaint(); }

    // Whether every page row on screen shows its picture.
    bool screenShown() const {
        const UITable *table = m_browser->table();
        for (int row = 0; row < table->numberOfRows(); ++row) {
            if (!table->rectOfRow(row).intersects(QRectF(table->rect()))) continue;
            auto *cell = qobject_cast<UIImageAndTextTableCell *>(table->visibleCellForRow(row));
            if (!cell || cell->image().isNull()) return false;
        }
        return true;
    }

private:
    UIWindow m_window;
    PageThumbnails m_thumbnails;
    ZipFileBrowser *m_browser;
};

// Opens the list and times until the first screen shows its pictures.
double firstScreenSeconds(PageListOnScreen &list) {
    QElapsedTimer clock;
    clock.start();
    list.browser().setPath(kBook);
    list.paint();
    while (!list.screenShown()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    list.paint();
    return double(clock.nsecsElapsed()) / 1e9;
}

// Argument 1 with pictures, 0 without. The time is the worst frame's.
void BM_ScrollAt60RowsPerSecond(benchmark::State &state) {
    makeLibrary();
    qint64 worst = 0;
    double frames = 0, total = 0;
    for (auto _ : state) {
        QTemporaryDir cache;  // cold: every picture is decoded while the list moves
        PageListOnScreen list(state.range(0) == 1, cache.path());
        list.browser().setPath(kBook);
        list.paint();
        UITable *table = list.browser().table();
        qint64 iterationWorst = 0;
        QElapsedTimer clock;
        for (int frame = 1;; ++frame) {
            clock.start();
            const float before = table->offset();
            table->setOffset(float(frame) * UITable::kDefaultRowHeight);
            if (table->offset() == before) break;  // the end of the list
            QCoreApplication::processEvents();
            list.paint();
            const qint64 spent = clock.nsecsElapsed();
            iterationWorst = std::max(iterationWorst, spent);
            total += double(spent);
            ++frames;
            if (spent < kFrameNs) QThread::usleep(unsigned((kFrameNs - spent) / 1000));
        }
        worst = std::max(worst, iterationWorst);
        state.SetIterationTime(double(iterationWorst) / 1e9);
    }
    state.counters["mean_frame_ms"] = total / frames / 1e6;
    state.counters["frames"] = frames / double(state.iterations());
    readerSettings = ReaderSettings();
}
BENCHMARK(BM_ScrollAt60RowsPerSecond)
    ->Arg(1)
    ->Arg(0)
    ->Iterations(3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

void BM_FirstScreenCold(benchmark::State &state) {
    makeLibrary();
    for (auto _ : state) {
        QTemporaryDir cache;
        PageListOnScreen list(true, cache.path());
        state.SetIterationTime(firstScreenSeconds(list));
        state.counters["decoded"] = list.thumbnails().decodedCount();
    }
    readerSettings = ReaderSettings();
}
BENCHMARK(BM_FirstScreenCold)->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_FirstScreenFromDiskCache(benchmark::State &state) {
    makeLibrary();
    QTemporaryDir cache;
    {
        PageListOnScreen warm(true, cache.path());
        firstScreenSeconds(warm);
    }
    for (auto _ : state) {
        PageListOnScreen list(true, cache.path());  // nothing in memory
        state.SetIterationTime(firstScreenSeconds(list));
        state.counters["from_cache"] = list.thumbnails().cachedCount();
        state.counters["decoded"] = list.thumbnails().decodedCount();
    }
    readerSettings = ReaderSettings();
}
BENCHMARK(BM_FirstScreenFromDiskCache)
    ->Iterations(10)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// One picture on the calling thread: the page decoder's reduced decode, and beside it a full
// decode then a scale.
void BM_OnePicture(benchmark::State &state) {
    makeLibrary();
    const std::unique_ptr<Archive> zip = OpenBookArchive(kBook);
    const std::vector<BookPage> pages = ReadPageList(*zip);
    const QSize box = ThumbnailPixelBox(qApp->devicePixelRatio());
    int next = 0;
    for (auto _ : state) {
        QImage picture;
        DecodePageThumbnail(*zip, pages[size_t(next++ % kPages)], box, picture);
        benchmark::DoNotOptimize(picture.constBits());
    }
}
BENCHMARK(BM_OnePicture)->Unit(benchmark::kMillisecond);

// The simple alternative: the eleven rows' pictures decoded whole, then scaled, one after another
// on the thread that draws the list.
void BM_FirstScreenFullDecodeThenScale(benchmark::State &state) {
    makeLibrary();
    const std::unique_ptr<Archive> zip = OpenBookArchive(kBook);
    const std::vector<BookPage> pages = ReadPageList(*zip);
    const QSize box = ThumbnailPixelBox(qApp->devicePixelRatio());
    for (auto _ : state) {
        for (int row = 0; row < 11; ++row) {
            QByteArray data;
            ReadPageData(*zip, pages[size_t(row)], data);
            const QImage picture =
                QImage::fromData(data).scaled(box, Qt::KeepAspectRatio, Qt::SmoothTransformation);
            benchmark::DoNotOptimize(picture.constBits());
        }
    }
}
BENCHMARK(BM_FirstScreenFullDecodeThenScale)->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace
