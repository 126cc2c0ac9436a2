// Books whose directory uses zip64 records, as made by the common tools, read like any other.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "page_decoder.h"
#include "page_images.h"
#include "zip_archive.h"

namespace {

// The members every book holds, written as files into `folder`: two pages, a note, an empty file.
void writeMembers(const QDir &folder) {
    const std::pair<const char *, QByteArray> members[] = {
        {"01.png", MakePage({60, 90}, 1, "png")},
        {"02.jpg", MakePage({60, 90}, 2, "jpeg")},
        {"03.txt", "Scanned by a friend.\n"},
        {"04.empty", QByteArray()},
    };
    for (const auto &[name, data] : members) {
        QFile file(folder.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(data);
    }
}

// True only when the program ran to its end within ten seconds and returned 0. A program that is
// not installed never starts, so the wait fails and the result is false.
bool run(const QString &program, const QStringList &arguments, const QString &folder) {
    QProcess process;
    process.setWorkingDirectory(folder);
    process.start(program, arguments);
    return process.waitForFinished(10000) && process.exitStatus() == QProcess::NormalExit &&
           process.exitCode() == 0;
}

// Info-ZIP's zip forcing zip64 records on every member.
bool zipForced(const QString &folder) {
    return run("zip", {"-q", "-fz", "book.zip", "01.png", "02.jpg", "03.txt", "04.empty"}, folder);
}

// Python's zipfile writing each member with zip64 forced.
bool pythonForced(const QString &folder) {
    // The script's lines start at the margin because Python reads indentation as structure. Such
    // small members would get no zip64 records without force_zip64.
    const char *script = R"(
import zipfile
with zipfile.ZipFile('book.zip', 'w', compression=zipfile.ZIP_DEFLATED) as book:
    for name in ('01.png', '02.jpg', '03.txt', '04.empty'):
        with book.open(name, 'w', force_zip64=True) as member, open(name, 'rb') as data:
            member.write(data.read())
)";
    return run("python3", {"-c", script}, folder);
}

struct Zip64Case {
    const char *name;
    // Writes book.zip into the folder from the members already there, so writeMembers must run
    // first.
    bool (*make)(const QString &folder);
};

class Zip64Test : public testing::TestWithParam<Zip64Case> {};

TEST_P(Zip64Test, PagesReadLikeAnyOther) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    writeMembers(QDir(folder.path()));
    // A missing tool fails the test rather than skipping it.
    ASSERT_TRUE(GetParam().make(folder.path()));
    unzFile handle = unzOpen64(QFile::encodeName(folder.filePath("book.zip")).constData());
    ASSERT_NE(handle, nullptr);
    ZipArchive zipfile(handle);
    const std::vector<BookPage> pages = ReadPageList(zipfile);
    std::vector<std::pair<QString, PageReadStatus>> read;
    // One state serves all pages in turn, while each page gets a fresh image.
    PageDecodeState state;
    for (const BookPage &page : pages) {
        PageImage image;
        read.emplace_back(page.name, DecodeBookPage(zipfile, page, {1, true}, state, image));
    }
    // The empty member is not in the page list at all; the note is listed, but its bytes are no
    // known picture, which shows as NoSignature. Comparing pairs checks the names, their order and
    // the results at once.
    const std::vector<std::pair<QString, PageReadStatus>> expected = {
        {"01.png", PageReadStatus::Read},
        {"02.jpg", PageReadStatus::Read},
        {"03.txt", PageReadStatus::NoSignature},
    };
    EXPECT_EQ(read, expected);
}

// Both tools pack the same members, so one test body and one expected list serve for both.
INSTANTIATE_TEST_SUITE_P(Table, Zip64Test,
                         testing::Values(Zip64Case{"zip_fz", zipForced},
                                         Zip64Case{"python_force_zip64", pythonForced}),
                         [](const testing::TestParamInfo<Zip64Case> &info) {
                             return std::string(info.param.name);
                         });

}  // namespace
