#pragma once
// The settings directory and the safe replacement of the two files it holds.

#include <QByteArray>
#include <QString>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <functional>

// The settings directory, with its trailing "/", and its files: the settings and reading
// positions, those of the books opened from outside the comics folder, and the comics folder
// chosen in the program.
inline constexpr char kStateDirectory[] = "/private/var/mobile/Library/Folivo/";
inline constexpr char kPrefFile[] = "/private/var/mobile/Library/Folivo/Pref.dat";
inline constexpr char kPageFile[] = "/private/var/mobile/Library/Folivo/Page.dat";
inline constexpr char kOpenedFile[] = "/private/var/mobile/Library/Folivo/Opened.dat";
inline constexpr char kComicsChoiceFile[] = "/private/var/mobile/Library/Folivo/ComicsFolder.txt";

// Opens the state file at logical path `path` for binary reading; null when it is missing or is
// not a plain file (reading a pipe put in its place would wait for ever).
FILE *OpenStateFileForReading(const char *path);

// The first `maxBytes` bytes of the state file at logical path `path`; empty when it cannot be
// read (see OpenStateFileForReading).
QByteArray ReadStateFile(const char *path, size_t maxBytes);

// Calls `entry` with the key and the value, each trimmed, of every "key=value" line of `text`;
// lines without '=' (a section header, a blank line) are passed over.
void ForEachKeyValue(
    const QByteArray &text,
    const std::function<void(const QByteArray &key, const QByteArray &value)> &entry);

// Creates the settings directory unless it exists; its parent is expected to exist.
void EnsureStateDirectory();

// Removes what saves cut short by a crash left in the settings directory: the temporary files
// of the state files whose writer no longer runs, and nothing else.
void RemoveTemporaryLeftovers();

// Replaces the file at logical path `path` by `size` bytes: they go to a temporary file in the
// same directory, reach the disk, and only then take the old file's place, so a crash leaves
// either the old file or the new one. A symbolic link stays a link: its target is replaced so.
// The file keeps its permissions. Only a regular file (or nothing) is replaced: a link to a pipe
// or a device is refused with a line on standard error. False, with the old file untouched,
// when that fails; the caller's data stays for the next save.
bool ReplaceFileContents(const QString &path, const uint8_t *bytes, size_t size);
