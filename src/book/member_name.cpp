#include "member_name.h"

#include <QStringDecoder>
#include <algorithm>

namespace {

// The upper half of code page 437; its lower half is ASCII.
constexpr char16_t kCp437High[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF,
    0x00EE, 0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA,
    0x00F1, 0x00D1, 0x00AA, 0x00BA, 0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557,
    0x255D, 0x255C, 0x255B, 0x2510, 0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559,
    0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4, 0x03A6, 0x0398, 0x03A9, 0x03B4,
    0x221E, 0x03C6, 0x03B5, 0x2229, 0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
};

// Qt names the Windows form of Shift JIS differently depending on its codec backend; the plain
// "Shift_JIS" is the last resort (it may lack the NEC and IBM extensions).
const char *cp932Name() {
    for (const char *name : {"windows-31j", "cp932"}) {
        if (QStringDecoder(name).isValid()) return name;
    }
    return "Shift_JIS";
}

// A fresh decoder for every name: with some codec backends an error, once seen, sticks to a
// decoder even across resetState().
QString decodeStrictly(QStringDecoder &&decoder, const QByteArray &bytes) {
    if (!decoder.isValid()) return QString();
    QString text = decoder.decode(bytes);
    if (decoder.hasError()) return QString();
    if (text.isNull()) text = QStringLiteral("");  // valid but empty: not the null "no name"
    return text;
}

bool isPrintableAscii(const QByteArray &bytes) {
    return std::all_of(bytes.begin(), bytes.end(),
                       [](char byte) { return byte >= 0x20 && byte < 0x7F; });
}

}  // namespace

QString DecodeCp932(const QByteArray &bytes) {
    static const char *const name = cp932Name();
    // The Windows form keeps printable ASCII as it is (plain Shift JIS has a yen sign for the
    // backslash, and the Windows form swaps some control codes), and most names are printable
    // ASCII: they need no decoder, whose making costs more than the name.
    static const bool keepsAscii = qstrcmp(name, "Shift_JIS") != 0;
    if (keepsAscii && !bytes.isEmpty() && isPrintableAscii(bytes)) {
        return QString::fromLatin1(bytes);
    }
    return decodeStrictly(QStringDecoder(name, QStringDecoder::Flag::Stateless), bytes);
}

QString DecodeUtf8(const QByteArray &bytes) {
    return decodeStrictly(QStringDecoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless),
                          bytes);
}

QString DecodeCp437(const QByteArray &bytes) {
    QString text(bytes.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        text[i] = QChar(byte < 0x80 ? char16_t(byte) : kCp437High[byte - 0x80]);
    }
    return text;
}

QString DecodeMemberName(const QByteArray &name, bool utf8Flag) {
    QString text = utf8Flag ? DecodeUtf8(name) : DecodeCp932(name);
    if (text.isNull()) text = utf8Flag ? DecodeCp932(name) : DecodeUtf8(name);
    if (text.isNull()) text = DecodeCp437(name);
    return text;
}
