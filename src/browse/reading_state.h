#pragma once
// What the folder list shows of a book: never opened, being read, or read to the end, from the
// page value stored for its path.

#include <QString>
#include <cstdint>

enum class ReadingState { Unread, InProgress, Finished };

// kPageUnread is unread, kPageFinished finished, any other value (a page index, or the 0 of a
// book without an entry) in progress.
ReadingState ReadingStateOfPage(int32_t page);

// The state stored for the book at this full path. A path whose UTF-8 form does not fit the
// 512-byte key buffer has no entry and is shown in progress.
ReadingState ReadingStateOfBook(const QString &fullPath);
