#include "int_value.h"

#include <algorithm>
#include <cstdint>
#include <limits>

int IntValue(const QString &text) {
    qsizetype i = 0;
    while (i < text.size() && text[i].isSpace()) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) negative = text[i++] == u'-';
    // Accumulated as a magnitude that stops growing at one past the largest int, so that a
    // number of any length saturates instead of overflowing.
    constexpr int64_t kLimit = int64_t(std::numeric_limits<int>::max()) + 1;
    int64_t magnitude = 0;
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i) {
        magnitude = std::min(kLimit, magnitude * 10 + (text[i].unicode() - u'0'));
    }
    if (negative) return int(-magnitude);
    return int(std::min(magnitude, kLimit - 1));
}
