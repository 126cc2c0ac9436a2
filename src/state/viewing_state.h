#pragma once
// Whether the page viewer is on screen: 1 while a book is shown, else 0.

extern int IsViewingComic;
