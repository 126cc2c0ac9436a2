#pragma once
// What the screens share about navigation: the entry last chosen in a folder list, what the
// list area shows and which sheet is up. The last book (`tmpFile`) and whether a book is on
// screen (`IsViewingComic`) live with the stored state.

#include <QString>

inline constexpr int kPathBufferSize = 512;

extern char NowFilePath[kPathBufferSize];
extern int tmpAlertDispId;   // 1: a folder list is shown, 2: the page list
extern int tmpAlertSheetId;  // 1: start-up or action sheet, 2: book sheet, 3: page-list action sheet

// Copies `path` as NUL-terminated UTF-8 into `buffer`; false, leaving it untouched, when the
// bytes and their NUL do not fit.
bool CopyPathToBuffer(const QString &path, char (&buffer)[kPathBufferSize]);
QString PathFromBuffer(const char (&buffer)[kPathBufferSize]);
