#pragma once
// libarchive takes and hands out names in the character set of the locale, which may not hold
// them all (the C locale holds no more than ASCII). Calls into it are made while one of these
// is alive: a UTF-8 locale for this thread only.

#include <locale.h>

class Utf8Names {
public:
    Utf8Names() : m_previous(utf8() ? uselocale(utf8()) : locale_t(nullptr)) {}
    ~Utf8Names() {
        if (m_previous) uselocale(m_previous);
    }
    Utf8Names(const Utf8Names &) = delete;
    Utf8Names &operator=(const Utf8Names &) = delete;

private:
    static locale_t utf8() {
        static const locale_t locale = newlocale(LC_CTYPE_MASK, "C.UTF-8", locale_t(nullptr));
        return locale;
    }
    locale_t m_previous;
};
