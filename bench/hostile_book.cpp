// hostile-book [BOOK...]: opens books made to cost a reader time or memory, the way the reader
// opens a book picked in the folder browser, and prints a table of what each costs. Without
// arguments, every book below.
//
// Each book is written to a temporary comics folder, then opened by a fresh process of this
// program (`hostile-book --open FILE`) with the page viewer on the offscreen platform, so that
// the peak resident memory reported is that book's alone. The time to
// the first page is from `setFile:` until the first page that decodes is drawn (or until there
// is nothing to show); the whole book is paged through after it with forward turns, each page
// drawn. QT_SCALE_FACTOR passes through to the viewer's process.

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
#include "page_images.h"
#include "pref_data.h"
#include "zip_builder.h"

namespace {

const char kBookPath[] = "/var/mobile/Media/Comic/book.zip";

struct HostileBook {
    const char *name;
    const char *what;
    std::function<QByteArray()> make;
};

QByteArray pagesBook(int count, const std::function<QByteArray(int)> &page, const char *suffix) {
    ZipBuilder book;
    for (int i = 1; i <= count; ++i) book.add(QByteArray::number(i) + suffix, page(i));
    return book.bytes();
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

// The viewer's process: prints "first-page-ms first-page-cpu-ms result whole-book-ms
// pages-shown peak-KiB".
int openBook(const QString &file) {
    SetHostRoots(QFileInfo(file).absolutePath(), QFileInfo(file).absolutePath() + "/state");
    InitPrefs();
    ImageView view(CGRectMake(0, 0, 320, 480));
    view.show();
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
    while (result == 0 && view.nextFile() == 0) {
        view.repaint();
        ++shown;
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
    viewer.start(program, {"--open", file});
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
    if (arguments.size() == 2 && arguments[0] == "--open") return openBook(arguments[1]);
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
