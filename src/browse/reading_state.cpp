/*
 * Maps the page value stored for a book to its reading state, looking it up by the path's bytes.
 */
#include "reading_state.h"

#include "page_data.h"
#include "path_bytes.h"

ReadingState ReadingStateOfPage(int32_t page) {
    switch (page) {
        case kPageUnread:
            return ReadingState::Unread;
        case kPageFinished:
            return ReadingState::Finished;
        default:
            return ReadingState::InProgress;
    }
}

ReadingState ReadingStateOfBook(const QString &fullPath) {
    const QByteArray key = PathBytes(fullPath);
    // The terminating zero needs a byte too: 511 bytes fit the 512-byte key, 512 do not.
    if (key.size() >= kBookPathSize) return ReadingState::InProgress;
    return ReadingStateOfPage(GetPageData(key.constData()).page);
}
