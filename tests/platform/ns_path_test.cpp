/*
 * Runs path functions that take and return a QString over a table of inputs and compares each
 * result with a literal. Each row carries its own operation, so one parameterized test body serves
 * the one-argument functions directly and the two-argument append through small wrappers. The
 * instantiation at the end feeds the table to that body and names each run after its row.
 */
#include "ns_path.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

struct PathCase {
    // Becomes the last part of the test's name, so it has to be unique in the table and made of
    // letters, digits or underscores.
    const char *name;
    // The common type lets plain functions and the lambdas further down share one column.
    std::function<QString(const QString &)> operation;
    const char *input;
    const char *expected;
};

// GoogleTest finds this through the argument's namespace, so it has to stay beside PathCase;
// without it a failure would print the row as raw bytes.
void PrintTo(const PathCase &row, std::ostream *out) {
    *out << row.name;
}

class PathArithmetic : public testing::TestWithParam<PathCase> {};

TEST_P(PathArithmetic, GivesFoundationResult) {
    const PathCase &row = GetParam();
    // The result goes back to UTF-8 as a std::string, so the comparison is by content, byte for
    // byte with the literal, also for a name such as 漫画.zip.
    EXPECT_EQ(row.operation(QString::fromUtf8(row.input)).toStdString(), row.expected);
}

// Fixes the second argument so that appending fits the one-argument column.
QString appendBook(const QString &path) {
    return stringByAppendingPathComponent(path, "A.zip");
}

// A trailing slash does not count as a component: "/var/mobile/Media/Comic/" ends in "Comic" and
// its parent is "/var/mobile/Media". A period at the start of a name begins no extension, so
// ".hidden" has none while "._A.zip" has "zip", and a period in a folder's name is not taken for
// the file's.
const PathCase kCases[] = {
    {"LastOfBook", lastPathComponent, "/var/mobile/Media/Comic/Sub/A.zip", "A.zip"},
    {"LastOfFolderWithSlash", lastPathComponent, "/var/mobile/Media/Comic/", "Comic"},
    {"LastOfRoot", lastPathComponent, "/", "/"},
    {"LastOfBareName", lastPathComponent, "A.zip", "A.zip"},
    {"LastOfEmpty", lastPathComponent, "", ""},
    {"DeleteLastOfSub", stringByDeletingLastPathComponent, "/var/mobile/Media/Comic/Sub",
     "/var/mobile/Media/Comic"},
    {"DeleteLastOfFolderWithSlash", stringByDeletingLastPathComponent, "/var/mobile/Media/Comic/",
     "/var/mobile/Media"},
    {"DeleteLastBelowRoot", stringByDeletingLastPathComponent, "/var", "/"},
    {"DeleteLastOfRoot", stringByDeletingLastPathComponent, "/", "/"},
    {"DeleteLastOfBareName", stringByDeletingLastPathComponent, "A.zip", ""},
    {"DeleteLastOfDoubleSlash", stringByDeletingLastPathComponent, "/a//b", "/a"},
    {"ExtensionZip", pathExtension, "A.zip", "zip"},
    {"ExtensionKeepsCase", pathExtension, "b.ZIP", "ZIP"},
    {"ExtensionOfLastPeriodOnly", pathExtension, "Part.2.zip", "zip"},
    {"ExtensionOfFolderName", pathExtension, "Vol.1", "1"},
    {"ExtensionNone", pathExtension, "README", ""},
    {"ExtensionHiddenName", pathExtension, ".hidden", ""},
    {"ExtensionAppleDouble", pathExtension, "._A.zip", "zip"},
    {"ExtensionTrailingPeriod", pathExtension, "a.", ""},
    {"ExtensionPeriodInFolderOnly", pathExtension, "/a.b/c", ""},
    {"ExtensionWithTrailingSlash", pathExtension, "/a/b.zip/", "zip"},
    {"DeleteExtensionTwoPeriods", stringByDeletingPathExtension, "Part.2.zip", "Part.2"},
    {"DeleteExtensionFolder", stringByDeletingPathExtension, "Vol.1", "Vol"},
    {"DeleteExtensionHidden", stringByDeletingPathExtension, ".hidden", ".hidden"},
    {"DeleteExtensionNone", stringByDeletingPathExtension, "README", "README"},
    {"DeleteExtensionTrailingPeriod", stringByDeletingPathExtension, "a.", "a"},
    {"DeleteExtensionFullPath", stringByDeletingPathExtension, "/var/mobile/Media/Comic/A.zip",
     "/var/mobile/Media/Comic/A"},
    {"DeleteExtensionPeriodInFolderOnly", stringByDeletingPathExtension, "/a.b/c", "/a.b/c"},
    {"AppendToFolderWithSlash", appendBook, "/var/mobile/Media/Comic/",
     "/var/mobile/Media/Comic/A.zip"},
    {"AppendToFolderWithoutSlash", appendBook, "/var/mobile/Media/Comic/Sub",
     "/var/mobile/Media/Comic/Sub/A.zip"},
    {"AppendToRoot", appendBook, "/", "/A.zip"},
    {"AppendToEmpty", appendBook, "", "A.zip"},
    {"AppendMultiByteName",
     [](const QString &path) { return stringByAppendingPathComponent(path, "漫画.zip"); },
     "/var/mobile/Media/Comic", "/var/mobile/Media/Comic/漫画.zip"},
    {"AppendComponentWithSlashes",
     [](const QString &path) { return stringByAppendingPathComponent(path, "/b/"); }, "/a/",
     "/a/b"},
    {"AppendEmptyComponent",
     [](const QString &path) { return stringByAppendingPathComponent(path, ""); }, "/a/", "/a"},
};

INSTANTIATE_TEST_SUITE_P(Table, PathArithmetic, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<PathCase> &info) {
                             return std::string(info.param.name);
                         });

}  // namespace
