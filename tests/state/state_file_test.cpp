// The state folder's housekeeping: saves through symbolic links keep the link and the file's
// permissions; leftovers of saves cut short are removed at start-up, and nothing else is.
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <functional>

#include "page_data.h"
#include "pref_data.h"
#include "state_file.h"
#include "state_fixture.h"

namespace {

const QByteArray kDefaultPrefBytes =
    Bytes({0x01, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x55, 0x00, 0x00,
           0x00, 0x01, 0x01, 0x00, 0x00, 0x3C, 0x00, 0x00, 0x00, 0x01, 0x01,
           0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01, 0x01, 0x00});

struct LinkCase {
    const char *name;
    const char *file;     // Pref.dat or Page.dat
    const char *target;   // where the link points, relative to the link's folder when not "/..."
    bool targetExists;
    mode_t mode;          // the target's permissions before the save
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

TEST_F(StateFile, OnlyLeftoversOfItsOwnSavesAreRemoved) {
    const QStringList leftovers = {"Page.dat.a1B2c3", "Pref.dat.XYZ789"};
    const QStringList kept = {"Page.dat", "Pref.dat", "Page.dat.bak", "Page.dat.abcdefg",
                              "Page.dat.abc-de", "Other.dat.abcdef", "notes.txt"};
    for (const QString &name : leftovers + kept) writeStateFile(name, "x");
    ASSERT_TRUE(QDir(state.path()).mkdir("Page.dat.folder"));
    RemoveTemporaryLeftovers();
    QStringList expected = kept;
    expected << "Page.dat.folder";
    expected.sort();
    QStringList remaining = QDir(state.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    remaining.sort();
    EXPECT_EQ(remaining, expected);
}

}  // namespace
