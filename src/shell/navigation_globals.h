#pragma once
// What the screens share about navigation: the entry last chosen in a folder list, what the
// list area shows and which sheet is up. The last book (`tmpFile`) and whether a book is on
// screen (`IsViewingComic`) live with the stored state.

#include "book_path.h"

extern char NowFilePath[kBookPathSize];
extern int tmpAlertDispId;  // 1: a folder list is shown, 2: the page list
extern int
    tmpAlertSheetId;  // 1: start-up or action sheet, 2: book sheet, 3: page-list action sheet
// A notice with one button that only closes it.
inline constexpr int kNoticeSheetId = 0;
// The sheet offering the next book of the folder, past the last page of a book.
inline constexpr int kNextBookSheetId = 4;
