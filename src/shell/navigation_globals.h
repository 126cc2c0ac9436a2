#pragma once
// What the screens share about navigation: the entry last chosen in a folder list, what the
// list area shows and which sheet is up. The last book (`tmpFile`) and whether a book is on
// screen (`IsViewingComic`) live with the stored state.

#include "book_path.h"

extern char NowFilePath[kBookPathSize];
extern int tmpAlertDispId;   // 1: a folder list is shown, 2: the page list
extern int tmpAlertSheetId;  // the sheet that is up, one of SheetId

enum SheetId : int {
    kNoticeSheetId = 0,          // a notice with one button that only closes it
    kActionSheetId = 1,          // the start-up sheet, and the action sheet over a folder list
    kBookSheetId = 2,            // what to do with the book chosen in a folder list
    kPageListActionSheetId = 3,  // the action sheet over a page list
    kNextBookSheetId = 4,        // past the last page: the next book of the folder
    kComicsFolderSheetId = 5,    // no comics folder: to create it or to choose another
};
