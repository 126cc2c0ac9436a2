// Start-up with 1000 books in 50 folders: reading Page.dat, scanning the comics folder and
// pruning (LoadPage), beside a plain std::filesystem walk of the same tree. Then the same for
// 10,000 books in a tree 100 folders deep, and for folder links that branch 20 levels deep.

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

// 100 folders each inside the one before, each holding 100 books: 10,000 books at depths 1 to
// 100; and beside it, 20 levels each holding a folder "n" and two links to it.
class DeepLibrary {
public:
    DeepLibrary() {
        QString level = "deep/";
        for (int depth = 0; depth < 100; ++depth, level += "d/") {
            QDir(m_comics.path()).mkpath(level);
            for (int b = 1; b <= 100; ++b) {
                QFile(m_comics.filePath(level + QString("Vol %1.zip").arg(b)))
                    .open(QIODevice::WriteOnly);
            }
        }
        level = "links/";
        for (int depth = 0; depth < 20; ++depth, level += "n/") {
            QDir(m_comics.path()).mkpath(level + "n");
            QFile::link(m_comics.filePath(level + "n"), m_comics.filePath(level + "a"));
            QFile::link(m_comics.filePath(level + "n"), m_comics.filePath(level + "b"));
        }
    }
    QString comics() const { return m_comics.path(); }
    QString state() const { return m_state.path(); }

private:
    QTemporaryDir m_comics;
    QTemporaryDir m_state;
};

const DeepLibrary &deepLibrary() {
    static const DeepLibrary instance;
    return instance;
}

int plainWalk(const std::filesystem::path &root) {
    namespace fs = std::filesystem;
    int files = 0;
    for (const auto &entry :
         fs::recursive_directory_iterator(root, fs::directory_options::follow_directory_symlink)) {
        if (!entry.is_directory()) ++files;
    }
    return files;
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
        files = plainWalk(root);
        benchmark::DoNotOptimize(files);
    }
    state.counters["files"] = files;
}
BENCHMARK(BM_PlainFilesystemWalk)->Unit(benchmark::kMicrosecond);

// The scan of one subtree of the deep library as the whole comics folder.
void scanDeepLibrary(benchmark::State &state, const char *subtree) {
    SetHostRoots(deepLibrary().comics() + "/" + subtree, deepLibrary().state());
    for (auto _ : state) {
        LoadPage();
        benchmark::DoNotOptimize(PagesCnt);
    }
    state.counters["entries"] = PagesCnt;
}

void BM_LoadPageDeepTree(benchmark::State &state) {
    scanDeepLibrary(state, "deep");
}
BENCHMARK(BM_LoadPageDeepTree)->Unit(benchmark::kMillisecond);

// The plain walk follows every link, so it is timed on the deep tree only: on the branching
// links it would visit 3^20 folders.
void BM_PlainFilesystemWalkDeepTree(benchmark::State &state) {
    const std::filesystem::path root = (deepLibrary().comics() + "/deep").toStdString();
    int files = 0;
    for (auto _ : state) {
        files = plainWalk(root);
        benchmark::DoNotOptimize(files);
    }
    state.counters["files"] = files;
}
BENCHMARK(BM_PlainFilesystemWalkDeepTree)->Unit(benchmark::kMillisecond);

void BM_LoadPageBranchingLinks(benchmark::State &state) {
    scanDeepLibrary(state, "links");
}
BENCHMARK(BM_LoadPageBranchingLinks)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
