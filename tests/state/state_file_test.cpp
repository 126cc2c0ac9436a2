// The state folder's housekeeping: saves through symbolic links keep the link and the file's
// permissions and replace nothing but a regular file; leftovers of saves cut short are removed at
// start-up, and nothing else is.
#include "state_file.h"

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <functional>

#include "page_data.h"
#include "pref_data.h"
#include "state_fixture.h"

namespace {

const QByteArray kDefaultPrefBytes =
    Bytes({0x01, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x55, 0x00, 0x00,
           0x00, 0x01, 0x01, 0x00, 0x00, 0x3C, 0x00, 0x00, 0x00, 0x01, 0x01,
           0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01, 0x01, 0x00});

struct LinkCase {
    const char *name;
    const char *file;    // Pref.dat or Page.dat
    const char *target;  // where the link points, relative to the link's folder when not "/..."
    bool targetExists;
    mode_t mode;  // the target's permissions before the save
};

void PrintTo(const LinkCase &row, std::ostream *out) {
    *out << row.name;
}

class StateFileLink : public StateFolders, public testing::WithParamInterface<LinkCase> {
protected:
    void save() {
        if (QByteArray(GetParam().file) == "Pref.dat") {
            InitPrefs();
            SavePref();
        } else {
            SavePage();
        }
    }
    QByteArray expected() const {
        return QByteArray(GetParam().file) == "Pref.dat" ? kDefaultPrefBytes : LittleEndian(0);
    }
};

TEST_P(StateFileLink, WritesThroughTheLinkAndKeepsTheMode) {
    const LinkCase &row = GetParam();
    ASSERT_TRUE(QDir(state.path()).mkpath("elsewhere"));
    const QString target = state.filePath(QString("elsewhere/") + row.file);
    if (row.targetExists) {
        writeStateFile(QString("elsewhere/") + row.file, "old contents");
        ASSERT_EQ(::chmod(QFile::encodeName(target).constData(), row.mode), 0);
    }
    const QString linkText = row.target[0] == '/' ? target : QString::fromUtf8(row.target);
    ASSERT_TRUE(QFile::link(linkText, state.filePath(row.file)));
    save();
    EXPECT_TRUE(QFileInfo(state.filePath(row.file)).isSymLink());
    EXPECT_EQ(readStateFile(QString("elsewhere/") + row.file), expected());
    struct stat info;
    ASSERT_EQ(::stat(QFile::encodeName(target).constData(), &info), 0);
    if (row.targetExists) {
        EXPECT_EQ(info.st_mode & 07777, row.mode);
    }
    EXPECT_EQ(QDir(state.filePath("elsewhere")).entryList(QDir::Files), QStringList{row.file});
}

INSTANTIATE_TEST_SUITE_P(
    Table, StateFileLink,
    testing::Values(LinkCase{"PrefAbsolute", "Pref.dat", "/", true, 0600},
                    LinkCase{"PageAbsolute", "Page.dat", "/", true, 0640},
                    LinkCase{"PageRelative", "Page.dat", "elsewhere/Page.dat", true, 0604},
                    LinkCase{"PrefDangling", "Pref.dat", "elsewhere/Pref.dat", false, 0}),
    [](const testing::TestParamInfo<LinkCase> &info) { return std::string(info.param.name); });

using StateFile = StateFolders;

TEST_F(StateFile, PlainFileKeepsItsMode) {
    writeStateFile("Page.dat", "old");
    ASSERT_EQ(::chmod(QFile::encodeName(state.filePath("Page.dat")).constData(), 0600), 0);
    SavePage();
    struct stat info;
    ASSERT_EQ(::lstat(QFile::encodeName(state.filePath("Page.dat")).constData(), &info), 0);
    EXPECT_TRUE(S_ISREG(info.st_mode));
    EXPECT_EQ(info.st_mode & 07777, 0600u);
    EXPECT_EQ(readStateFile("Page.dat"), LittleEndian(0));
}

// The pid of a program that has ended.
pid_t endedPid() {
    const pid_t child = ::fork();
    if (child == 0) std::_Exit(0);
    ::waitpid(child, nullptr, 0);
    return child;
}

QString temporaryName(const char *file, pid_t pid, const char *random = "a1B2c3") {
    return QString(".%1.zizarir-save-%2-%3.tmp").arg(file).arg(pid).arg(random);
}

// Only the temporary files of saves whose program has ended are removed: names a user chose stay,
// and so does the temporary file of a second program still running.
TEST_F(StateFile, OnlyLeftoversOfEndedSavesAreRemoved) {
    const pid_t ended = endedPid();
    const QStringList leftovers = {temporaryName("Page.dat", ended),
                                   temporaryName("Pref.dat", ended, "XYZ789"),
                                   temporaryName("Page.dat", ::getpid())};
    const QStringList kept = {"Page.dat",
                              "Pref.dat",
                              "Page.dat.bak",
                              "Page.dat.a1B2c3",
                              "Pref.dat.XYZ789",
                              "Page.dat.backup",
                              "Pref.dat.before",
                              "Page.dat.2023ok",
                              "Other.dat.abcdef",
                              "notes.txt",
                              temporaryName("Page.dat", ::getppid()),
                              temporaryName("Page.dat", ended, "abc"),
                              temporaryName("Other.dat", ended),
                              ".Page.dat.zizarir-save-x1-a1B2c3.tmp"};
    for (const QString &name : leftovers + kept) writeStateFile(name, "x");
    ASSERT_TRUE(QDir(state.path()).mkdir("Page.dat.folder"));
    RemoveTemporaryLeftovers();
    QStringList expected = kept;
    expected << "Page.dat.folder";
    expected.sort();
    QStringList remaining =
        QDir(state.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    remaining.sort();
    EXPECT_EQ(remaining, expected);
}

// A save leaves no file but its own behind, and its temporary name is one the leftover sweep
// knows.
TEST_F(StateFile, SaveLeavesOnlyItsFile) {
    SavePage();
    EXPECT_EQ(QDir(state.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{"Page.dat"});
}

struct RefusedTargetCase {
    const char *name;
    void (*make)(const QByteArray &target);  // puts something that is not a regular file there
    bool viaLink;                            // Page.dat is a link to it, else it is Page.dat
};

void PrintTo(const RefusedTargetCase &row, std::ostream *out) {
    *out << row.name;
}

class StateFileRefusedTarget : public StateFolders,
                               public testing::WithParamInterface<RefusedTargetCase> {};

// Only a regular file or nothing is replaced: a link to a pipe, a folder or itself refuses with
// one line, touches nothing, and the next save, once the link leads to a file, writes the data.
TEST_P(StateFileRefusedTarget, RefusesThenSavesOnTheNextTry) {
    const RefusedTargetCase &row = GetParam();
    const QByteArray pageFile = QFile::encodeName(state.filePath("Page.dat"));
    const QByteArray target = row.viaLink ? QFile::encodeName(state.filePath("target")) : pageFile;
    row.make(target);
    if (row.viaLink) {
        ASSERT_EQ(::symlink(target.constData(), pageFile.constData()), 0);
    }
    struct stat before {};
    ::lstat(target.constData(), &before);
    SetPageData("/var/mobile/Media/Comic/a.zip", 4);
    testing::internal::CaptureStderr();
    SavePage();
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    EXPECT_NE(said.find("not saved"), std::string::npos) << said;
    struct stat after {};
    ASSERT_EQ(::lstat(target.constData(), &after), 0);
    EXPECT_EQ(after.st_mode, before.st_mode);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(QDir(state.path())
                  .entryList(QDir::Hidden | QDir::Files | QDir::NoDotAndDotDot | QDir::System)
                  .filter("zizarir-save"),
              QStringList{});

    ASSERT_EQ(::unlink(pageFile.constData()), 0);
    if (row.viaLink) {
        writeStateFile("elsewhere", "old");
        ASSERT_EQ(::symlink("elsewhere", pageFile.constData()), 0);
    }
    SavePage();
    const QByteArray saved = readStateFile("Page.dat");
    ASSERT_FALSE(saved.isEmpty());
    EXPECT_EQ(saved.right(8),
              LittleEndian(KeyOf("/var/mobile/Media/Comic/a.zip")) + LittleEndian(4));
}

INSTANTIATE_TEST_SUITE_P(
    Table, StateFileRefusedTarget,
    testing::Values(
        RefusedTargetCase{"LinkToAPipe",
                          [](const QByteArray &at) { ::mkfifo(at.constData(), 0600); }, true},
        RefusedTargetCase{"LinkToAFolder",
                          [](const QByteArray &at) { ::mkdir(at.constData(), 0700); }, true},
        RefusedTargetCase{"LinkToItself",
                          [](const QByteArray &at) { ::symlink(at.constData(), at.constData()); },
                          true},
        RefusedTargetCase{"PipeInItsPlace",
                          [](const QByteArray &at) { ::mkfifo(at.constData(), 0600); }, false}),
    [](const testing::TestParamInfo<RefusedTargetCase> &info) {
        return std::string(info.param.name);
    });

}  // namespace
