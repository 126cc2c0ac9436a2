// hostile-book [BOOK...]: opens books made to cost a reader time or memory, the way the reader
// opens a book picked in the folder browser, and prints a table of what each costs. Without
// arguments, every book below.
//
// Each book is written to a temporary comics folder, then opened by a fresh process of this
// program (`hostile-book --open FILE`) with the page viewer on the offscreen platform, so that
// the peak resident memory reported is that book's alone. The time to
// the first page is from `setFile:` until the first page that decodes is drawn (or until there
// is nothing to show); the whole book is paged through after it with forward turns, each page
// drawn (or, for the books turned as a reader turns them, with turns and zooms 60 ms apart and
// the event loop running). QT_SCALE_FACTOR passes through to the viewer's process.

#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <functional>

#include "host_paths.h"
#include "hostile_books.h"
#include "image_view.h"
#include "page_decoder.h"
#include "page_images.h"
#include "pref_data.h"
#include "scroll_image.h"
#include "viewing_state.h"
#include "zip_builder.h"

namespace {

const char kBookPath[] = "/var/mobile/Media/Comic/book.zip";

struct HostileBook {
    const char *name;
    const char *what;
    std::function<QByteArray()> make;
    // Turned and zoomed as a reader does, kTurnGapMs apart with the event loop running, so that
    // the page on screen, the page ahead and the page sharpened for a zoom decode at once.
    bool turned = false;
};

constexpr int kTurnGapMs = 60;
constexpr int kTurnedPages = 3;

// A grey page of `size` in `format`.
QByteArray greyPage(QSize size, int number, const char *format) {
    return EncodeImage(DrawPage(size, number).convertToFormat(QImage::Format_Grayscale8), format);
}

QByteArray pagesBook(int count, const std::function<QByteArray(int)> &page, const char *suffix) {
    ZipBuilder book;
    for (int i = 1; i <= count; ++i) book.add(QByteArray::number(i) + suffix, page(i));
    return book.bytes();
}

// A member of 2 MiB that starts as `head` and is zeros after it.
QByteArray lookAlike(const QByteArray &head) {
    return head + QByteArray(qsizetype(kMaxPageBytes) - head.size(), '\0');
}

// 2 MiB starting as a PNG with a sound header chunk, zeros where its other chunks should be.
QByteArray pngLookAlike() {
    return lookAlike(PngDeclaringSize({600, 900}).left(8 + 8 + 13 + 4));
}

const std::vector<HostileBook> &hostileBooks() {
    static const std::vector<HostileBook> books = {
        {"reference", "3 pages, 1600 x 2400 JPEG scans",
         [] {
             return pagesBook(
                 3,
                 [](int i) {
                     return MakePage({1600, 2400}, i, "jpeg", PageLook::Textured);
                 },
                 ".jpg");
         }},
        {"scans", "1 progressive JPEG of 13,000 scans",
         [] {
             return pagesBook(
                 1,
                 [](int) {
                     return JpegWithScans({96, 64}, 13000);
                 },
                 ".jpg");
         }},
        {"strip", "3 pages of 2900 x 10 PNG",
         [] {
             return pagesBook(
                 3,
                 [](int i) {
                     return MakePage({2900, 10}, i, "png");
                 },
                 ".png");
         }},
        {"square", "1 page of 8192 x 8192 RGB PNG",
         [] {
             return pagesBook(
                 1,
                 [](int) {
                     return MakePage({8192, 8192}, 1, "png");
                 },
                 ".png");
         }},
        {"largest", "1 page of 4096 x 4096 RGB PNG, the largest 32-bit decode",
         [] {
             return pagesBook(
                 1,
                 [](int) {
                     return MakePage({4096, 4096}, 1, "png");
                 },
                 ".png");
         }},
        {"zeros", "100,000 entries sharing one 2 MiB run of zeros",
         [] { return SharedZerosBook(100000, 2 << 20); }},
        {"text", "100,000 small text members", [] { return TextMembersBook(100000); }},
        {"stray-zero", "1 progressive JPEG of 58,000 scans, a zero byte after APP0",
         [] {
             return pagesBook(
                 1,
                 [](int) {
                     return JpegWithBytesAfter(JpegWithScans({8, 8}, 58000), 1,
                                               QByteArray(1, '\0'));
                 },
                 ".jpg");
         }},
        {"look-alike-bmp", "2,000 records sharing one 2 MiB member starting \"BM\"",
         [] { return SharedMemberBook(2000, lookAlike("BM"), "page-"); }},
        {"look-alike-jpeg", "2,000 records sharing one 2 MiB member starting FF D8 FF",
         [] { return SharedMemberBook(2000, lookAlike("\xFF\xD8\xFF"), "page-"); }},
        {"look-alike-xpm", "2,000 records sharing one 2 MiB member starting \"/* XPM */\"",
         [] { return SharedMemberBook(2000, lookAlike("/* XPM */"), "page-"); }},
        {"look-alike-png",
         "100,000 records sharing one 2 MiB member with a sound PNG header, zeros after it",
         [] { return SharedMemberBook(100000, pngLookAlike(), "page-"); }},
        {"records", "1,000,000 records sharing one 16-byte member",
         [] { return SharedZerosBook(1000000, 16); }},
        {"long-names", "2,000 members with names of 60,000 bytes",
         [] { return LongNamesBook(2000, 60000); }},
        {"grey-png-turns", "3 grey 4096 x 4096 PNG pages turned and zoomed 60 ms apart",
         [] {
             return pagesBook(
                 3,
                 [](int i) {
                     return greyPage({4096, 4096}, i, "png");
                 },
                 ".png");
         },
         true},
        {"zip64", "1 page whose record gives its sizes and offset in zip64 form",
         [] {
             return Zip64FieldsBook(MakePage({1600, 2400}, 1, "jpeg", PageLook::Textured),
                                    {.size = true, .packedSize = true, .offset = true});
         }},
    };
    return books;
}

// The process's peak resident set (VmHWM). Not getrusage's ru_maxrss: that one is carried over
// from the parent through fork and exec, and the parent has drawn the pages.
long peakResidentKiB() {
    QFile status("/proc/self/status");
    if (!status.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').value(0).toLong();
    }
    return -1;
}

// Runs the event loop for `ms` milliseconds.
void runEvents(int ms) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

// The scroller on screen.
ScrollImage *shownScroller(ImageView &view) {
    for (ScrollImage *scroller : view.findChildren<ScrollImage *>()) {
        if (scroller->isVisible()) return scroller;
    }
    return nullptr;
}

// Turns the open book's `pages` forward kTurnGapMs apart, zooming each page in as it comes,
// with the event loop running between; then lets the decodes under way end. The pages shown.
int turnAndZoom(ImageView &view, int pages) {
    int shown = 1;
    for (int turn = 1; turn < pages; ++turn) {
        runEvents(kTurnGapMs / 2);
        ScrollImage *scroller = shownScroller(view);
        scroller->setPercent(scroller->getPercent() * 2);
        emit scroller->zoomRested();
        runEvents(kTurnGapMs / 2);
        view.scrollImageFileNext(nullptr, nullptr);
        ++shown;
    }
    runEvents(3000);
    return shown;
}

// The viewer's process: prints "first-page-ms first-page-cpu-ms result whole-book-ms
// pages-shown peak-KiB".
int openBook(const QString &file, bool turned) {
    SetHostRoots(QFileInfo(file).absolutePath(), QFileInfo(file).absolutePath() + "/state");
    InitPrefs();
    ImageView view(CGRectMake(0, 0, 320, 480));
    view.show();
    IsViewingComic = turned ? 1 : 0;  // the page ahead is prepared only while a book is shown
    QElapsedTimer clock;
    clock.start();
    const std::clock_t cpuStart = std::clock();
    view.setFile(kBookPath);
    int result = view.reloadFile();
    if (result == 1) result = view.nextFile();
    int shown = 0;
    if (result == 0) {
        view.fitImage();
        view.repaint();
        ++shown;
    }
    const double first = clock.nsecsElapsed() / 1e6;
    const double firstCpu = double(std::clock() - cpuStart) * 1000 / CLOCKS_PER_SEC;
    if (turned && result == 0) {
        shown = turnAndZoom(view, kTurnedPages);
    } else {
        while (result == 0 && view.nextFile() == 0) {
            view.repaint();
            ++shown;
        }
    }
    const double whole = clock.nsecsElapsed() / 1e6;
    std::printf("%.1f %.1f %s %.1f %d %ld\n", first, firstCpu, shown > 0 ? "shown" : "nothing",
                whole, shown, peakResidentKiB());
    return 0;
}

QString mib(qint64 bytes) {
    return QString::number(double(bytes) / (1 << 20), 'f', bytes < (1 << 20) ? 3 : 1) + " MiB";
}

// Writes the book, opens it in a fresh process and prints its row of the table.
bool measure(const HostileBook &book, const QString &program) {
    QTemporaryDir folder;
    const QString file = folder.filePath("book.zip");
    const QByteArray bytes = book.make();
    QFile out(file);
    if (bytes.isEmpty() || !out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size()) {
        std::fprintf(stderr, "%s: could not write the book\n", book.name);
        return false;
    }
    out.close();
    QProcess viewer;
    viewer.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    viewer.start(program, {book.turned ? "--turn" : "--open", file});
    if (!viewer.waitForFinished(-1) || viewer.exitCode() != 0) {
        std::fprintf(stderr, "%s: the viewer's process failed\n", book.name);
        return false;
    }
    const QList<QByteArray> fields = viewer.readAllStandardOutput().simplified().split(' ');
    if (fields.size() != 6) return false;
    std::printf("| %s | %s | %s | %s ms | %s ms | %s | %s ms, %s shown | %.1f MiB |\n", book.name,
                book.what, qPrintable(mib(bytes.size())), fields[0].constData(),
                fields[1].constData(), fields[2] == "shown" ? "first page" : "nothing to show",
                fields[3].constData(), fields[4].constData(), fields[5].toDouble() / 1024);
    std::fflush(stdout);
    return true;
}

}  // namespace

int main(int argc, char **argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const QStringList arguments = application.arguments().mid(1);
    if (arguments.size() == 2 && (arguments[0] == "--open" || arguments[0] == "--turn")) {
        return openBook(arguments[1], arguments[0] == "--turn");
    }
    std::printf(
        "| book | members | file | to the first page, wall | CPU | shown | whole book, wall "
        "| peak resident |\n");
    std::printf("|---|---|---|---|---|---|---|---|\n");
    bool ok = true;
    for (const HostileBook &book : hostileBooks()) {
        if (arguments.isEmpty() || arguments.contains(book.name)) {
            ok = measure(book, application.applicationFilePath()) && ok;
        }
    }
    return ok ? 0 : 1;
}
