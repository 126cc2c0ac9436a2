#pragma once
// Which entries a folder list shows, and the book that follows another in its folder's list.

#include <QString>
#include <QStringList>

struct DirectoryEntry;

// Every folder, and the files whose lower-cased extension is in `extensions` (any file when
// the list is empty); no link whose target cannot be reached.
bool FolderListShows(const DirectoryEntry &entry, const QStringList &extensions);

// The full path of the first book row after `bookPath`'s own in the list of its folder, as a
// folder list with `extensions` shows it; folders are passed over. Empty when none follows, or
// when the book is no longer listed.
QString NextBookInFolder(const QString &bookPath, const QStringList &extensions);
