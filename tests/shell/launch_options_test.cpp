#include "launch_options.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdio>

#include "host_paths.h"
#include "path_bytes.h"

namespace {

// A comics folder with one book, a file that is not a folder, and replay files good and bad.
class LaunchOptionsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        QDir(folder.path()).mkpath("Comics/Sub");
        write("Comics/Sub/Vol 1.cbz", "PK");
        write("outside.zip", "PK");
        write("plain.txt", "text");
        // The layouts a replay file may have: a comment, a blank line, leading and trailing
        // blanks, a tab between numbers. GoodOptionsAreTaken expects this file to be accepted.
        write("tilt.txt", "# held\n0 -1 0\n\n 0.5\t-0.8 0 \n");
        // The second line has two numbers instead of three, and the expected message counts lines
        // from 1.
        write("bad-tilt.txt", "0 -1 0\n0 -1\n");
        write("escape-tilt.txt", "0 -1 0\n\x01\xff\\\n");
        QDir(folder.path()).mkpath("tilt-folder");
        // Opening a pipe for reading normally waits for a writer, and none ever comes here. The
        // kind of file has to be checked before such an open, or the test would hang.
        ASSERT_EQ(::mkfifo(path("tilt-pipe").constData(), 0600), 0);
        // Comics/out leads outside: Comics/out/.. is the folder above its target.
        QDir(folder.path()).mkpath("elsewhere/inner");
        // By the file system, Comics/out/../Sub/Vol 1.cbz is this book in elsewhere. Striking out
        // "out/.." as text would give Comics/Sub/Vol 1.cbz, which exists too, so both readings
        // find a file and only the right one is refused as outside.
        QDir(folder.path()).mkpath("elsewhere/Sub");
        write("elsewhere/Sub/Vol 1.cbz", "PK");
        ASSERT_TRUE(QFile::link(folder.filePath("elsewhere/inner"), folder.filePath("Comics/out")));
    }
    // Returns nothing because ASSERT_TRUE may be used only in functions returning void.
    void write(const QString &name, const QByteArray &bytes) {
        QFile file(folder.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    // Gives the name as the bytes a command line would carry. An empty name gives the folder
    // itself, without a slash at the end.
    QByteArray path(const QString &name) const { return QFile::encodeName(folder.filePath(name)); }

    // Parses "zizarir --comics <folder>/Comics --state <folder>/state" and `more`; a comics
    // folder in `more` is taken instead.
    LaunchRequest parse(QList<QByteArray> more) {
        // A test that passes its own --state has the option twice on the line. The state rows of
        // the table rely on the later one being the one reported.
        QList<QByteArray> arguments{"zizarir", "--state", path("state")};
        if (!more.contains("--comics")) arguments << "--comics" << path("Comics");
        arguments << more;
        return ParseLaunchOptions(arguments);
    }

    // gtest makes a new fixture object for each test, so each has its own tree, which is deleted
    // with the object.
    QTemporaryDir folder;
};

struct BadLine {
    // Becomes the end of the gtest test name, so it must be unique in the table and hold only
    // letters, digits and underscores.
    const char *name;
    QList<QByteArray> arguments;  // "@" stands for the test's folder
    QByteArray message;           // what the one line says after "zizarir: ", "@" as above
};

// TestWithParam would bring in a second ::testing::Test beside the one in LaunchOptionsTest, so
// only the parameter interface is added.
class BadCommandLine : public LaunchOptionsTest, public ::testing::WithParamInterface<BadLine> {
protected:
    QByteArray expand(QByteArray text) const { return text.replace("@", path("")); }
};

TEST_P(BadCommandLine, SaysWhatIsWrongInOneLineWithStatusTwo) {
    QList<QByteArray> arguments;
    for (const QByteArray &argument : GetParam().arguments) arguments << expand(argument);
    const LaunchRequest request = parse(arguments);
    EXPECT_FALSE(request.options);
    EXPECT_EQ(request.exitCode, 2);
    // The whole text is compared, including its single line end. As std::string, a mismatch is
    // printed readably.
    EXPECT_EQ(request.text.toStdString(),
              ("zizarir: " + expand(GetParam().message) + "\n").toStdString());
}

const BadLine kBadLines[] = {
    {"unknown_option", {"--bogus"}, "Unknown option 'bogus'."},
    {"option_without_value", {"--scale"}, "Missing value after '--scale'."},
    {"accel_missing", {"--accel", "@/none.txt"}, "--accel @/none.txt: no such file"},
    {"accel_folder",
     {"--accel", "@/tilt-folder"},
     "--accel @/tilt-folder: is a folder, not a file"},
    {"accel_bad_line",
     {"--accel", "@/bad-tilt.txt"},
     "--accel @/bad-tilt.txt: line 2 is not three numbers: \"0 -1\""},
    {"accel_pipe",
     {"--accel", "@/tilt-pipe"},
     "--accel @/tilt-pipe: cannot be read: not a regular file"},
    {"accel_bad_line_escaped",
     {"--accel", "@/escape-tilt.txt"},
     "--accel @/escape-tilt.txt: line 2 is not three numbers: \"\\x01\\xff\\\\\""},
    {"comics_a_file", {"--comics", "@/plain.txt"}, "--comics @/plain.txt: not a folder"},
    {"state_empty", {"--state", ""}, "--state \"\": names no folder"},
    {"state_a_file", {"--state", "@/plain.txt"}, "--state @/plain.txt: not a folder"},
    {"state_under_a_file",
     {"--state", "@/plain.txt/state"},
     "--state @/plain.txt/state: cannot be created: Not a directory"},
    {"scale_too_large",
     {"--scale", "8.25"},
     "--scale 8.25: takes a number from 0.25 to 8 in steps of 0.25"},
    {"scale_zero", {"--scale", "0"}, "--scale 0: takes a number from 0.25 to 8 in steps of 0.25"},
    {"scale_off_step",
     {"--scale", "1.3"},
     "--scale 1.3: takes a number from 0.25 to 8 in steps of 0.25"},
    {"scale_not_a_number",
     {"--scale", "big"},
     "--scale big: takes a number from 0.25 to 8 in steps of 0.25"},
    {"orientation_zero", {"--orientation", "0"}, "--orientation 0: takes 1, 2, 3 or 4"},
    {"orientation_five", {"--orientation", "5"}, "--orientation 5: takes 1, 2, 3 or 4"},
    {"book_missing", {"@/Comics/none.zip"}, "@/Comics/none.zip: no such book"},
    {"book_a_folder", {"@/Comics/Sub"}, "@/Comics/Sub: no such book"},
    {"two_books",
     {"@/Comics/Sub/Vol 1.cbz", "@/outside.zip"},
     "one book at a time: @/Comics/Sub/Vol 1.cbz @/outside.zip"},
};

// Found by gtest through the namespace of BadLine, so it must stay in the same one. Without it a
// failing row would be printed as raw bytes.
void PrintTo(const BadLine &line, std::ostream *out) {
    *out << line.name;
}

INSTANTIATE_TEST_SUITE_P(Cases, BadCommandLine, ::testing::ValuesIn(kBadLines),
                         [](const auto &info) { return std::string(info.param.name); });

// Root reads a file whatever its mode; this one refuses reading to everybody.
TEST_F(LaunchOptionsTest, UnreadableReplayFileIsNamedWithTheReason) {
    const LaunchRequest request = parse({"--accel", "/proc/self/clear_refs"});
    EXPECT_EQ(request.exitCode, 2);
    // Only the start is compared; the wording of the reason is left open.
    EXPECT_TRUE(request.text.startsWith("zizarir: --accel /proc/self/clear_refs: cannot be read: "))
        << request.text.constData();
    EXPECT_EQ(request.text.count('\n'), 1);
}

TEST_F(LaunchOptionsTest, HelpAndVersionGoToStandardOutputWithStatusZero) {
    const LaunchRequest help = parse({"--help"});
    // Status 0 does not mean that there is something to launch: the options are absent here as
    // they are after an error.
    EXPECT_FALSE(help.options);
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_TRUE(help.text.startsWith("Usage: zizarir [options] [FILE]\n"));
    EXPECT_TRUE(help.text.contains("--comics <DIR>"));
    EXPECT_TRUE(help.text.contains("FILE"));
    const LaunchRequest version = parse({"--version"});
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.text, "zizarir " ZZ_VERSION "\n");
}

TEST_F(LaunchOptionsTest, GoodOptionsAreTaken) {
    const LaunchRequest request = parse(
        {"--scale", "1.75", "--fullscreen", "--orientation", "3", "--accel", path("tilt.txt")});
    ASSERT_TRUE(request.options);
    // Quarter steps are exact in binary, so comparing for equality is sound.
    EXPECT_EQ(request.options->scale, 1.75);
    EXPECT_TRUE(request.options->fullScreen);
    EXPECT_EQ(request.options->orientation, 3);
    EXPECT_EQ(request.options->accelerometerReplay, folder.filePath("tilt.txt"));
    EXPECT_EQ(request.options->comicsDirectory, folder.filePath("Comics"));
    EXPECT_TRUE(request.options->book.isEmpty());
}

// A comics folder named that does not exist is said in one line, and the window offers to make
// or choose one; the one chosen in an earlier run is taken when none is named, and never said.
struct ComicsFolderCase {
    const char *name;
    QList<QByteArray> arguments;  // after "zizarir --state <state>"; "@" the test's folder
    QByteArray chosen;            // ComicsFolder.txt, or empty for none
    QByteArray comics;            // the comics folder taken
    QByteArray errorLine;         // on standard error, or empty
};

void PrintTo(const ComicsFolderCase &row, std::ostream *out) {
    *out << row.name;
}

class ComicsFolderChoice : public LaunchOptionsTest,
                           public ::testing::WithParamInterface<ComicsFolderCase> {
protected:
    QByteArray expand(QByteArray text) const { return text.replace("@", path("")); }
};

TEST_P(ComicsFolderChoice, TakesTheFolderNamedElseTheOneChosen) {
    if (!GetParam().chosen.isEmpty()) {
        QDir(folder.path()).mkpath("state");
        write("state/ComicsFolder.txt", expand(GetParam().chosen) + '\n');
    }
    QList<QByteArray> arguments{"zizarir", "--state", path("state")};
    for (const QByteArray &argument : GetParam().arguments) arguments << expand(argument);
    const LaunchRequest request = ParseLaunchOptions(arguments);
    ASSERT_TRUE(request.options) << request.text.constData();
    EXPECT_EQ(request.exitCode, 0);
    EXPECT_EQ(PathBytes(request.options->comicsDirectory), expand(GetParam().comics));
    EXPECT_EQ(request.text, expand(GetParam().errorLine));
}

const ComicsFolderCase kComicsFolderCases[] = {
    {"named", {"--comics", "@/Comics"}, "", "@/Comics", ""},
    {"named_missing",
     {"--comics", "@/unmounted"},
     "",
     "@/unmounted",
     "zizarir: --comics @/unmounted: no such folder\n"},
    {"chosen", {}, "@/Comics", "@/Comics", ""},
    {"chosen_missing", {}, "@/unmounted", "@/unmounted", ""},
    {"named_wins_over_chosen", {"--comics", "@/elsewhere"}, "@/Comics", "@/elsewhere", ""},
    {"named_missing_wins_over_chosen",
     {"--comics", "@/unmounted"},
     "@/Comics",
     "@/unmounted",
     "zizarir: --comics @/unmounted: no such folder\n"},
};

INSTANTIATE_TEST_SUITE_P(Cases, ComicsFolderChoice, ::testing::ValuesIn(kComicsFolderCases),
                         [](const auto &info) { return std::string(info.param.name); });

// Any file opens: one in the comics folder by its place there, any other from its own folder,
// which the third root then stands for; one that is no book too, for the window to say so.
struct BookPlaceCase {
    const char *name;
    QByteArray given;         // "@" the test's folder
    QByteArray book;          // the logical path
    QByteArray openedFolder;  // "@" the test's folder's real path; empty for none
    QByteArray hostFile;      // where the logical path leads, "@" as in openedFolder
};

void PrintTo(const BookPlaceCase &row, std::ostream *out) {
    *out << row.name;
}

class BookPlace : public LaunchOptionsTest, public ::testing::WithParamInterface<BookPlaceCase> {
protected:
    void TearDown() override { SetOpenedFolder({}); }
    QByteArray real(QByteArray text) const {
        return text.replace("@", QFile::encodeName(QFileInfo(folder.path()).canonicalFilePath()));
    }
};

TEST_P(BookPlace, OpensTheFileTheKernelReaches) {
    const LaunchRequest request = parse({QByteArray(GetParam().given).replace("@", path(""))});
    ASSERT_TRUE(request.options) << request.text.constData();
    EXPECT_EQ(request.options->book, GetParam().book);
    EXPECT_EQ(PathBytes(request.options->openedFolder), real(GetParam().openedFolder));
    EXPECT_EQ(QFileInfo(QFile::decodeName(HostPathBytes(PathFromBytes(request.options->book))))
                  .canonicalFilePath(),
              QFile::decodeName(real(GetParam().hostFile)));
}

const BookPlaceCase kBookPlaces[] = {
    {"inside", "@/Comics/Sub/Vol 1.cbz", QByteArray(kComicsRoot) + "/Sub/Vol 1.cbz", "",
     "@/Comics/Sub/Vol 1.cbz"},
    {"outside", "@/outside.zip", QByteArray(kOpenedRoot) + "/outside.zip", "@", "@/outside.zip"},
    {"outside_not_a_book", "@/plain.txt", QByteArray(kOpenedRoot) + "/plain.txt", "@",
     "@/plain.txt"},
    {"dotdot_after_a_link_outside", "@/Comics/out/../Sub/Vol 1.cbz",
     QByteArray(kOpenedRoot) + "/Vol 1.cbz", "@/elsewhere/Sub", "@/elsewhere/Sub/Vol 1.cbz"},
};

INSTANTIATE_TEST_SUITE_P(Cases, BookPlace, ::testing::ValuesIn(kBookPlaces),
                         [](const auto &info) { return std::string(info.param.name); });

// With no comics folder at all, a book is still opened, from its own folder.
TEST_F(LaunchOptionsTest, BookOpensWithoutAComicsFolder) {
    const LaunchRequest request =
        parse({"--comics", path("unmounted"), path("Comics/Sub/Vol 1.cbz")});
    ASSERT_TRUE(request.options);
    EXPECT_EQ(request.options->book, QByteArray(kOpenedRoot) + "/Vol 1.cbz");
    SetOpenedFolder({});
}

TEST_F(LaunchOptionsTest, BookIsMappedToItsLogicalPath) {
    const LaunchRequest request = parse({path("Comics/Sub/Vol 1.cbz")});
    ASSERT_TRUE(request.options);
    // The host's comics folder is replaced by kComicsRoot and the rest is kept:
    // <folder>/Comics/Sub/Vol 1.cbz ends as kComicsRoot plus /Sub/Vol 1.cbz.
    EXPECT_EQ(request.options->book, QByteArray(kComicsRoot) + "/Sub/Vol 1.cbz");
}

TEST_F(LaunchOptionsTest, BookIsFoundRelativeToTheWorkingFolder) {
    const QString before = QDir::currentPath();
    QDir::setCurrent(folder.filePath("Comics/Sub"));
    const LaunchRequest request = parse({"./../Sub/Vol 1.cbz"});
    // The working folder belongs to the whole process. It is put back before the first assertion,
    // because a failing ASSERT_TRUE leaves the test at once and later tests would start in a
    // deleted folder.
    QDir::setCurrent(before);
    ASSERT_TRUE(request.options);
    EXPECT_EQ(request.options->book, QByteArray(kComicsRoot) + "/Sub/Vol 1.cbz");
}

// The file manager may name the book by its real path while the comics folder is a link.
TEST_F(LaunchOptionsTest, BookIsFoundThroughALinkedComicsFolder) {
    ASSERT_TRUE(QFile::link(folder.filePath("Comics"), folder.filePath("Linked")));
    const LaunchRequest request =
        ParseLaunchOptions({"zizarir", "--comics", path("Linked"), "--state", path("state"),
                            path("Comics/Sub/Vol 1.cbz")});
    ASSERT_TRUE(request.options);
    EXPECT_EQ(request.options->book, QByteArray(kComicsRoot) + "/Sub/Vol 1.cbz");
}

// Folder names are bytes too: a name that is not UTF-8 reaches the host as it was given, and the
// state folder is made under it.
TEST_F(LaunchOptionsTest, FolderNamesKeepTheirBytes) {
    // 0xEF opens a three-byte UTF-8 sequence and nothing follows it, so the name cannot be decoded
    // as UTF-8.
    const QByteArray comics = path("") + "/c-\xef";
    const QByteArray state = path("") + "/s-\xef";
    ASSERT_EQ(::mkdir(comics.constData(), 0755), 0);
    const LaunchRequest request =
        ParseLaunchOptions({"zizarir", "--comics", comics, "--state", state});
    ASSERT_TRUE(request.options) << request.text.constData();
    EXPECT_EQ(PathBytes(request.options->comicsDirectory), comics);
    EXPECT_EQ(PathBytes(request.options->stateDirectory), state);
    // Parsing is expected to have set the host mapping as well; nothing else in this test does so.
    EXPECT_EQ(HostPathBytes(kComicsRoot), comics);
    struct stat info {};
    EXPECT_EQ(::stat(state.constData(), &info), 0);
    EXPECT_TRUE(S_ISDIR(info.st_mode));
}

// A link inside the comics folder keeps its name, which is the book's key.
TEST_F(LaunchOptionsTest, BookThroughALinkInsideKeepsTheLinksPath) {
    // The same file can now be reached by two names. Resolving the link in the result would give
    // /Sub/Vol 1.cbz, and thus another key.
    ASSERT_TRUE(QFile::link(folder.filePath("Comics/Sub"), folder.filePath("Comics/Current")));
    const LaunchRequest request = parse({path("Comics/Current/Vol 1.cbz")});
    ASSERT_TRUE(request.options) << request.text.constData();
    EXPECT_EQ(request.options->book, QByteArray(kComicsRoot) + "/Current/Vol 1.cbz");
}

// Names on Linux are bytes: a Latin-1 name comes through as it is.
TEST_F(LaunchOptionsTest, BookNameKeepsItsBytes) {
    const QByteArray name = QFile::encodeName(folder.filePath("Comics")) + "/caf\xe9.zip";
    // Made with fopen so that the bytes of the name reach the system untouched. The file stays
    // empty, so the parser must accept a book without regard to its contents.
    FILE *raw = std::fopen(name.constData(), "wb");
    ASSERT_NE(raw, nullptr);
    std::fclose(raw);
    const LaunchRequest request = parse({name});
    ASSERT_TRUE(request.options) << request.text.constData();
    EXPECT_EQ(request.options->book, QByteArray(kComicsRoot) + "/caf\xe9.zip");
}

}  // namespace
