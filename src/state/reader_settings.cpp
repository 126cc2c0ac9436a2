/*
 * Writes and reads the switches by walking kReaderSwitches, whose member pointers reach the
 * fields, so a new row needs no change here. Loading replaces the global readerSettings as a
 * whole.
 */
#include "reader_settings.h"

#include "state_file.h"

ReaderSettings readerSettings;

namespace {

constexpr char kHeader[] = "[Reading]";
constexpr size_t kMaxFileBytes = 64 * 1024;  // far above any such file; bounds the memory

}  // namespace

QByteArray ReaderSettingsToText(const ReaderSettings &settings) {
    QByteArray text = QByteArray(kHeader) + '\n';
    for (const ReaderSwitch &row : kReaderSwitches) {
        // The parentheses keep ?: from taking the whole sum before it as its condition, since +
        // binds tighter.
        text += QByteArray(row.key) + '=' + (settings.*row.field ? "on" : "off") + '\n';
    }
    return text;
}

ReaderSettings ReaderSettingsFromText(const QByteArray &text) {
    ReaderSettings settings;
    ForEachKeyValue(text, [&](const QByteArray &key, const QByteArray &value) {
        // After "pageNumber=off", a line "pageNumber=maybe" returns here and the switch stays off,
        // not back at its default.
        if (value != "on" && value != "off") return;
        for (const ReaderSwitch &row : kReaderSwitches) {
            if (key == row.key) settings.*row.field = value == "on";
        }
    });
    return settings;
}

void LoadReaderSettings() {
    readerSettings = ReaderSettingsFromText(ReadStateFile(kReaderFile, kMaxFileBytes));
}

bool SaveReaderSettings() {
    EnsureStateDirectory();
    const QByteArray text = ReaderSettingsToText(readerSettings);
    return ReplaceFileContents(QString::fromUtf8(kReaderFile),
                               reinterpret_cast<const uint8_t *>(text.constData()),
                               size_t(text.size()));
}
