/*
 * Keeps tests that share the program's globals apart: SetUp points the host roots at the two
 * temporary folders before it resets the globals, and TearDown clears the roots and resets again.
 * Files are written and read directly with QFile. Keys and integers go through the program's own
 * crc_code and PutInt32LE, so expected bytes built here follow any change to those two.
 */
#include "state_fixture.h"

#include <QDir>
#include <QFile>
#include <algorithm>
#include <cstring>

#include "file_manager.h"
#include "host_paths.h"
#include "little_endian.h"
#include "position_table.h"
#include "pref_data.h"
#include "reader_settings.h"

void ResetStoredState() {
    prefData = PrefData{};
    // The arrays are zeroed to their full size, not just up to their counts, so no old entry
    // reappears when a later test raises a count.
    std::memset(pageData, 0, sizeof pageData);
    std::memset(PagesAccCnt, 0, sizeof PagesAccCnt);
    std::memset(tmpFile, 0, sizeof tmpFile);
    PagesCnt = 0;
    std::memset(openedData, 0, sizeof openedData);
    OpenedCnt = 0;
    openedPositionsChanged = false;
    SetOpenedFolder({});
    readerSettings = ReaderSettings();
}

QByteArray Bytes(std::initializer_list<int> values) {
    QByteArray bytes;
    for (int value : values) bytes.append(static_cast<char>(value));
    return bytes;
}

QByteArray LittleEndian(int32_t value) {
    uint8_t bytes[4];
    PutInt32LE(bytes, value);
    return QByteArray(reinterpret_cast<const char *>(bytes), 4);
}

QByteArray PageFileImage(int32_t tailLength, const QByteArray &tail,
                         const std::vector<PageEntry> &entries) {
    QByteArray image = LittleEndian(tailLength) + tail;
    for (const PageEntry &entry : entries) {
        image += LittleEndian(entry.key) + LittleEndian(entry.page);
    }
    return image;
}

// Copies the first PagesCnt entries, so later changes to the table don't affect the result.
std::vector<PageEntry> UsedEntries() {
    return {pageData, pageData + PagesCnt};
}

int32_t KeyOf(const QByteArray &path) {
    return crc_code(static_cast<int32_t>(path.size()), path.constData());
}

void StateFolders::SetUp() {
    // A failed assertion leaves SetUp before the roots change; TearDown still runs.
    ASSERT_TRUE(comics.isValid() && state.isValid());
    SetHostRoots(comics.path(), state.path());
    ResetStoredState();
}

void StateFolders::TearDown() {
    SetHostRoots({}, {});
    ResetStoredState();
}

// A failed open ends only this helper, and the calling test runs on with the failure recorded. The
// destructor closes the file, so the bytes are written out by the return.
void StateFolders::writeComicsFile(const QString &relative, const QByteArray &bytes) {
    QFile file(comics.filePath(relative));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << relative.toStdString();
    file.write(bytes);
}

void StateFolders::makeComicsFolder(const QString &relative) {
    ASSERT_TRUE(QDir(comics.path()).mkpath(relative));
}

void StateFolders::writeStateFile(const QString &name, const QByteArray &bytes) {
    QFile file(state.filePath(name));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// A file that can't be opened and an empty one both give an empty array.
QByteArray StateFolders::readStateFile(const QString &name) const {
    QFile file(state.filePath(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool StateFolders::stateFileExists(const QString &name) const {
    return QFile::exists(state.filePath(name));
}

QStringList StateFolders::makeBooksWithDistinctKeys(int count, const QString &prefix,
                                                    std::vector<int32_t> taken) {
    QStringList names;
    for (int n = 0; names.size() < count; ++n) {
        const QString name = prefix + QString::number(n) + ".zip";
        // The key comes from the logical path, not the temporary folder's, so it is the same on
        // each run. A rejected number is skipped: if number 0 is taken, two books get 1 and 2.
        const int32_t key = KeyOf((QString::fromUtf8(kComicsFolder) + name).toUtf8());
        if (key == 0 || std::find(taken.begin(), taken.end(), key) != taken.end()) continue;
        taken.push_back(key);
        writeComicsFile(name);
        names << name;
    }
    std::sort(names.begin(), names.end(), NaturalLess);
    QStringList paths;
    for (const QString &name : names) paths << QString::fromUtf8(kComicsFolder) + name;
    return paths;
}
