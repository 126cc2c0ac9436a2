// Opening a folder of 1000 books in the folder list: the listing, the table's reload and the
// cells of the rows on screen, drawn once. Beside it, the listing alone, and the same list
// with a cell made for every row up front, as a table without lazy cells would do.

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "file_browser.h"
#include "file_manager.h"
#include "host_paths.h"
#include "page_data.h"
#include "ui_table_cell.h"

namespace {

constexpr int kBooks = 1000;
const QString kFolder = QStringLiteral("/var/mobile/Media/Comic/Series");

// 1000 books, a third unread, a third finished, a third in progress, known to the table.
class Library {
public:
    Library() {
        QDir(m_comics.path()).mkpath("Series");
        SetHostRoots(m_comics.path(), m_state.path());
        for (int b = 1; b <= kBooks; ++b) {
            const QString name = QString("Vol %1.zip").arg(b);
            QFile(m_comics.filePath("Series/" + name)).open(QIODevice::WriteOnly);
            const int page = b % 3 == 0 ? kPageUnread : b % 3 == 1 ? kPageFinished : b;
            SetPageData((kFolder + "/" + name).toUtf8().constData(), page);
        }
    }

private:
    QTemporaryDir m_comics;
    QTemporaryDir m_state;
};

void makeLibrary() {
    static const Library library;
}

std::unique_ptr<FileBrowser> makeBrowser() {
    auto browser = std::make_unique<FileBrowser>(CGRectMake(0, 0, 320, 412));
    browser->setExtensions({"zip", ""});
    return browser;
}

void BM_OpenFolderList(benchmark::State &state) {
    makeLibrary();
    auto browser = makeBrowser();
    for (auto _ : state) {
        browser->setPath(kFolder);
        benchmark::DoNotOptimize(browser->grab());
    }
    state.counters["rows"] = browser->table()->numberOfRows();
    state.counters["cells"] = browser->table()->cellCount();
}
BENCHMARK(BM_OpenFolderList)->Unit(benchmark::kMillisecond);

void BM_ListingOnly(benchmark::State &state) {
    makeLibrary();
    for (auto _ : state) {
        benchmark::DoNotOptimize(NSFileManager::defaultManager()->directoryContentsAtPath(kFolder));
    }
}
BENCHMARK(BM_ListingOnly)->Unit(benchmark::kMillisecond);

void BM_EveryCellUpFront(benchmark::State &state) {
    makeLibrary();
    auto browser = makeBrowser();
    for (auto _ : state) {
        browser->setPath(kFolder);
        for (int row = 0; row < browser->table()->numberOfRows(); ++row) {
            delete browser->tableCellForRowColumn(browser->table(), row, nullptr);
        }
    }
}
BENCHMARK(BM_EveryCellUpFront)->Unit(benchmark::kMillisecond);

}  // namespace
