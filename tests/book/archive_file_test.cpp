// Archives read from disk through blocks of the file held in memory: every member's bytes
// as written, across the blocks' edges, and no archive from what is none.

#include "archive_file.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include "zip_builder.h"

namespace {

QByteArray noise(qsizetype size, quint32 seed) {
    QByteArray bytes(size, Qt::Uninitialized);
    QRandomGenerator random(seed);
    for (char &byte : bytes) byte = char(random.bounded(256));
    return bytes;
}

// Reads the current member whole.
QByteArray readCurrent(unzFile zipfile) {
    unz_file_info64 info;
    unzGetCurrentFileInfo64(zipfile, &info, nullptr, 0, nullptr, 0, nullptr, 0);
    QByteArray data(qsizetype(info.uncompressed_size), Qt::Uninitialized);
    EXPECT_EQ(unzOpenCurrentFile(zipfile), UNZ_OK);
    EXPECT_EQ(unzReadCurrentFile(zipfile, data.data(), unsigned(data.size())), int(data.size()));
    EXPECT_EQ(unzCloseCurrentFile(zipfile), UNZ_OK);  // the checksum holds
    return data;
}

class ArchiveFileTest : public testing::Test {
protected:
    QByteArray path(const char *name) const { return QFile::encodeName(m_dir.filePath(name)); }
    QTemporaryDir m_dir;
};

TEST_F(ArchiveFileTest, ReadsEveryMemberAsWritten) {
    // Small members whose headers straddle the blocks' edges, members larger than a block,
    // stored and deflated, and a directory far larger than a block.
    std::vector<ZipMember> members;
    for (int i = 0; i < 3000; ++i) {
        members.push_back({.name = "note-" + QByteArray::number(i) + ".txt",
                           .data = noise(1 + i % 97, quint32(i)),
                           .deflated = i % 2 == 0});
    }
    members.push_back({.name = "stored.bin", .data = noise(300000, 1), .deflated = false});
    members.push_back({.name = "deflated.txt", .data = QByteArray(1 << 20, 'a'), .deflated = true});
    ZipBuilder builder;
    for (const ZipMember &member : members) builder.add(member);
    ASSERT_TRUE(builder.write(m_dir.filePath("book.zip")));
    unzFile zipfile = OpenArchiveFile(path("book.zip"));
    ASSERT_NE(zipfile, nullptr);
    size_t index = 0;
    for (int status = unzGoToFirstFile(zipfile); status == UNZ_OK;
         status = unzGoToNextFile(zipfile), ++index) {
        ASSERT_LT(index, members.size());
        EXPECT_EQ(readCurrent(zipfile), members[index].data) << members[index].name.data();
    }
    EXPECT_EQ(index, members.size());
    // Back to the start after the end, as locating a page does.
    ASSERT_EQ(unzLocateFile(zipfile, "note-0.txt", 0), UNZ_OK);
    EXPECT_EQ(readCurrent(zipfile), members[0].data);
    EXPECT_EQ(unzClose(zipfile), UNZ_OK);
}

TEST_F(ArchiveFileTest, WhatIsNoArchiveOpensNothing) {
    QFile text(m_dir.filePath("notes.txt"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write(noise(200000, 7));
    text.close();
    EXPECT_EQ(OpenArchiveFile(path("notes.txt")), nullptr);
    EXPECT_EQ(OpenArchiveFile(path("missing.zip")), nullptr);
    EXPECT_EQ(OpenArchiveFile(QFile::encodeName(m_dir.path())), nullptr);
}

}  // namespace
