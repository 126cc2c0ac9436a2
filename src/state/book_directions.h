#pragma once
// The reading direction of each book: the "Left to right" switch for a book without a choice of
// its own, and the books whose direction was chosen on their sheet, kept in Directions.ini
// beside Pref.dat and keyed by the check value of the book's path as Page.dat keys positions.
// Loaded at start, written each time a book's direction is chosen.

#include <QByteArray>
#include <cstdint>
#include <utility>
#include <vector>

#include "reading_direction.h"

inline constexpr char kDirectionsFile[] = "/private/var/mobile/Library/Folivo/Directions.ini";
// The books remembered at most; the file stays small whatever is read.
inline constexpr int kBookDirectionsCapacity = 1000;

// The direction of the book at `path` (NUL-terminated bytes, as Page.dat's keys read them).
ReadingDirection BookDirection(const char *path);
// Keeps `direction` as the book's own and saves the file; false when it could not be written.
bool SetBookDirection(const char *path, ReadingDirection direction);
// Loads Directions.ini: no choices when it is missing or unreadable, lines that are not a key
// and a direction passed over.
void LoadBookDirections();

// The books' own directions by key, the one chosen last at the end.
using BookDirectionList = std::vector<std::pair<int32_t, ReadingDirection>>;
// The file's text, "[Directions]" then "key=ltr" or "key=rtl" a line, and back; the list read
// keeps the last line of a key and at most the last kBookDirectionsCapacity keys.
QByteArray BookDirectionsToText(const BookDirectionList &directions);
BookDirectionList BookDirectionsFromText(const QByteArray &text);
