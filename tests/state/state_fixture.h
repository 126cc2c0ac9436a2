#pragma once
// Temporary comics and settings folders mapped to the phone's paths, stored state reset to what
// the program starts with, and builders for the files the state tests need.

#include <gtest/gtest.h>

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <initializer_list>
#include <vector>

#include "page_data.h"

// The state every global of the stored state has when the program starts.
void ResetStoredState();

// Bytes from a list of values 0 to 255, for vectors written out in hexadecimal.
QByteArray Bytes(std::initializer_list<int> values);
QByteArray LittleEndian(int32_t value);
// A Page.dat image: tail length, tail bytes, entries.
QByteArray PageFileImage(int32_t tailLength, const QByteArray &tail,
                         const std::vector<PageEntry> &entries);
std::vector<PageEntry> UsedEntries();
int32_t KeyOf(const QByteArray &path);

class StateFolders : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Host files and folders by their path relative to the comics or settings folder.
    void writeComicsFile(const QString &relative, const QByteArray &bytes = {});
    void makeComicsFolder(const QString &relative);
    void writeStateFile(const QString &name, const QByteArray &bytes);
    QByteArray readStateFile(const QString &name) const;
    bool stateFileExists(const QString &name) const;
    // Books named `prefix`0.zip, `prefix`1.zip, ... whose keys differ from each other and from
    // `taken`; their logical paths, in the order the scan meets them.
    QStringList makeBooksWithDistinctKeys(int count, const QString &prefix,
                                          std::vector<int32_t> taken = {});

    QTemporaryDir comics;
    QTemporaryDir state;
};
