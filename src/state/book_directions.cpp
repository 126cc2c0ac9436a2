/*
 * Keeps a reading direction for each book the user has set one for, in a list in memory that is
 * written whole to a small text file at each change. The list runs from the choice made longest
 * ago to the latest, and the file keeps that order. Loading comes before the first change, or the
 * rewrite would drop the choices saved earlier.
 */
#include "book_directions.h"

#include <algorithm>

#include "page_data.h"
#include "reader_settings.h"
#include "state_file.h"

namespace {

constexpr char kHeader[] = "[Directions]";
constexpr char kLeftToRight[] = "ltr";
constexpr char kRightToLeft[] = "rtl";
// A full list's lines are at most 11 bytes each: the file never needs more.
constexpr size_t kMaxFileBytes = 16 * kBookDirectionsCapacity;

BookDirectionList bookDirections;

// Makes `direction` the last choice of `key`, forgetting the oldest book when the list is full.
void Remember(BookDirectionList &list, int32_t key, ReadingDirection direction) {
    // Erasing first moves a book set again to the end, and keeps it from pushing another book out
    // of a full list.
    std::erase_if(list, [key](const auto &entry) { return entry.first == key; });
    if (int(list.size()) >= kBookDirectionsCapacity) list.erase(list.begin());
    list.emplace_back(key, direction);
}

}  // namespace

ReadingDirection BookDirection(const char *path) {
    const int32_t key = BookKey(path);
    const auto own = std::find_if(bookDirections.begin(), bookDirections.end(),
                                  [key](const auto &entry) { return entry.first == key; });
    // The fallback is not stored, so a book without its own choice follows later changes of the
    // general setting.
    if (own != bookDirections.end()) return own->second;
    return readerSettings.leftToRight ? ReadingDirection::LeftToRight
                                      : ReadingDirection::RightToLeft;
}

// The choice holds in memory before the file is written; the result speaks only for the write.
bool SetBookDirection(const char *path, ReadingDirection direction) {
    Remember(bookDirections, BookKey(path), direction);
    EnsureStateDirectory();
    const QByteArray text = BookDirectionsToText(bookDirections);
    return ReplaceFileContents(QString::fromUtf8(kDirectionsFile),
                               reinterpret_cast<const uint8_t *>(text.constData()),
                               size_t(text.size()));
}

void LoadBookDirections() {
    bookDirections = BookDirectionsFromText(ReadStateFile(kDirectionsFile, kMaxFileBytes));
}

QByteArray BookDirectionsToText(const BookDirectionList &directions) {
    QByteArray text = QByteArray(kHeader) + '\n';
    for (const auto &[key, direction] : directions) {
        text += QByteArray::number(key) + '=' +
                (direction == ReadingDirection::LeftToRight ? kLeftToRight : kRightToLeft) + '\n';
    }
    return text;
}

BookDirectionList BookDirectionsFromText(const QByteArray &text) {
    BookDirectionList directions;
    ForEachKeyValue(text, [&](const QByteArray &name, const QByteArray &value) {
        bool isNumber = false;
        const int key = name.toInt(&isNumber);
        if (!isNumber || key <= 0 || (value != kLeftToRight && value != kRightToLeft)) return;
        // Going through Remember lets the last of repeated keys win: "7=ltr" then "7=rtl" leaves
        // one entry, right to left.
        Remember(
            directions, key,
            value == kLeftToRight ? ReadingDirection::LeftToRight : ReadingDirection::RightToLeft);
    });
    return directions;
}
