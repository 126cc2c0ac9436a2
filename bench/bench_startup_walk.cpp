// Start-up with 1000 books in 50 folders: reading Page.dat, scanning the comics folder and
// pruning (LoadPage), beside a plain std::filesystem walk of the same tree.

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <filesystem>

#include "host_paths.h"
#include "page_data.h"

namespace {

constexpr int kFolders = 50;
constexpr int kBooksPerFolder = 20;

// The library and a Page.dat that knows every book, built once for all benchmarks.
class Library {
public:
    Library() {
        for (int f = 1; f <= kFolders; ++f) {
            const QString folder = QString("Series %1").arg(f);
            QDir(m_comics.path()).mkpath(folder);
            for (int b = 1; b <= kBooksPerFolder; ++b) {
                QFile book(m_comics.filePath(folder + QString("/Vol %1.zip").arg(b)));
                book.open(QIODevice::WriteOnly);
            }
        }
        SetHostRoots(m_comics.path(), m_state.path());
        LoadPage();
        SavePage();
    }
    std::filesystem::path comics() const { return m_comics.path().toStdString(); }

private:
    QTemporaryDir m_comics;
    QTemporaryDir m_state;
};

const Library &library() {
    static const Library instance;
    return instance;
}

void BM_LoadPage(benchmark::State &state) {
    library();
    for (auto _ : state) {
        LoadPage();
        benchmark::DoNotOptimize(PagesCnt);
    }
    state.counters["entries"] = PagesCnt;
}
BENCHMARK(BM_LoadPage)->Unit(benchmark::kMicrosecond);

void BM_PlainFilesystemWalk(benchmark::State &state) {
    const std::filesystem::path root = library().comics();
    int files = 0;
    for (auto _ : state) {
        files = 0;
        namespace fs = std::filesystem;
        for (const auto &entry : fs::recursive_directory_iterator(
                 root, fs::directory_options::follow_directory_symlink)) {
            if (!entry.is_directory()) ++files;
        }
        benchmark::DoNotOptimize(files);
    }
    state.counters["files"] = files;
}
BENCHMARK(BM_PlainFilesystemWalk)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
