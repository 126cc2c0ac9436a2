#include "path_bytes.h"

namespace {

constexpr char16_t kEscapeBase = 0xDC00;

// Whether the code unit at `i` holds an escaped byte: one of U+DC80..U+DCFF standing alone,
// not as the second half of a surrogate pair (U+1F4DA ends in U+DCDA).
bool isEscapedByte(const QString &path, qsizetype i) {
    const char16_t unit = path[i].unicode();
    if (unit < kEscapeBase + 0x80 || unit > kEscapeBase + 0xFF) return false;
    return i == 0 || !path[i - 1].isHighSurrogate();
}

// Length of the valid UTF-8 sequence starting at `at`, or 0 when the byte there does not start
// one (overlong forms, surrogates and values above U+10FFFF are not valid).
qsizetype validSequenceLength(QByteArrayView bytes, qsizetype at) {
    const auto byte = [&](qsizetype i) { return static_cast<unsigned char>(bytes[i]); };
    const unsigned char lead = byte(at);
    if (lead < 0x80) return 1;
    qsizetype length = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        return 0;
    }
    if (at + length > bytes.size()) return 0;
    if (byte(at + 1) < low || byte(at + 1) > high) return 0;
    for (qsizetype i = 2; i < length; ++i) {
        if (byte(at + i) < 0x80 || byte(at + i) > 0xBF) return 0;
    }
    return length;
}

}  // namespace

QString PathFromBytes(QByteArrayView bytes) {
    QString path;
    qsizetype runStart = 0;  // the run of valid UTF-8 not yet decoded
    qsizetype at = 0;
    while (at < bytes.size()) {
        const qsizetype length = validSequenceLength(bytes, at);
        if (length > 0) {
            at += length;
            continue;
        }
        path += QString::fromUtf8(bytes.sliced(runStart, at - runStart));
        path += QChar(char16_t(kEscapeBase + static_cast<unsigned char>(bytes[at])));
        runStart = ++at;
    }
    path += QString::fromUtf8(bytes.sliced(runStart));
    return path;
}

QByteArray PathBytes(const QString &path) {
    QByteArray bytes;
    bytes.reserve(path.size());
    qsizetype start = 0;  // the run of plain text not yet encoded
    const auto flush = [&](qsizetype end) {
        bytes += QStringView(path).sliced(start, end - start).toUtf8();
    };
    for (qsizetype i = 0; i < path.size(); ++i) {
        if (!isEscapedByte(path, i)) continue;
        flush(i);
        bytes += static_cast<char>(path[i].unicode() - kEscapeBase);
        start = i + 1;
    }
    flush(path.size());
    return bytes;
}

QString DisplayablePath(const QString &path) {
    QString shown = path;
    for (qsizetype i = 0; i < path.size(); ++i) {
        if (isEscapedByte(path, i)) shown[i] = QChar::ReplacementCharacter;
    }
    return shown;
}

QByteArray EscapedBytes(QByteArrayView bytes) {
    static constexpr char kHex[] = "0123456789abcdef";
    QByteArray text;
    text.reserve(bytes.size());
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte == '\\') {
            text += "\\\\";
        } else if (byte >= 0x20 && byte < 0x7F) {
            text += c;
        } else {
            text += "\\x";
            text += kHex[byte >> 4];
            text += kHex[byte & 0xF];
        }
    }
    return text;
}
