#pragma once
// The reader's own choices beside the settings record: on/off switches shown in the settings
// screen's "Reading" group and kept in Reader.ini beside Pref.dat, so that Pref.dat keeps its
// 32 bytes. Read at start; written, like Pref.dat, when the settings screen is left with "done".
//
// A new switch is a field in ReaderSettings, with its default, and a row in kReaderSwitches.

#include <QByteArray>
#include <QtGlobal>

struct ReaderSettings {
    bool pageNumber = true;     // the page number and count show over the page after a turn
    bool slidePages = true;     // a turn slides the pages; off, it cuts
    bool offerNextBook = true;  // past the last page, a sheet offers the folder's next book
    bool keepScreenOn = true;   // the screen saver waits while a book is shown
    // Pages are read with runs of digits compared by value (2.jpg before 10.jpg); positions
    // are stored in the code-value order all the same (see PageOrder).
    bool naturalPageOrder = false;
    bool panelByPanel = false;  // a turn steps to the page's next panel, zoomed to fill the screen
    // The page list shows a small picture of each page beside its name.
    bool pageThumbnails = false;
    // Books without a direction of their own are read left to right (see BookDirection).
    bool leftToRight = false;
    // Upright, a page wider than tall is shown as two pages, its halves in reading order.
    bool splitWidePages = false;
    // A page's uniform margins are cropped, and the rest fitted as a page of its own size.
    bool cropMargins = false;
    // Turned sideways, two pages are shown side by side in reading order (see page_pair.h).
    bool twoPages = false;
};

extern ReaderSettings readerSettings;

struct ReaderSwitch {
    const char *key;    // its name in Reader.ini; never changes once shipped
    const char *label;  // its row's English text, the key of its translation
    bool ReaderSettings::*field;
};

// In the order the "Reading" group lists them.
inline constexpr ReaderSwitch kReaderSwitches[] = {
    {"pageNumber", QT_TRANSLATE_NOOP("Zizarir", "Page number"), &ReaderSettings::pageNumber},
    {"slidePages", QT_TRANSLATE_NOOP("Zizarir", "Slide pages"), &ReaderSettings::slidePages},
    {"offerNextBook", QT_TRANSLATE_NOOP("Zizarir", "Offer the next book"),
     &ReaderSettings::offerNextBook},
    {"keepScreenOn", QT_TRANSLATE_NOOP("Zizarir", "Keep screen on"), &ReaderSettings::keepScreenOn},
    {"naturalPageOrder", QT_TRANSLATE_NOOP("Zizarir", "Natural page order"),
     &ReaderSettings::naturalPageOrder},
    {"pageThumbnails", QT_TRANSLATE_NOOP("Zizarir", "Page thumbnails"),
     &ReaderSettings::pageThumbnails},
    {"panelByPanel", QT_TRANSLATE_NOOP("Zizarir", "Panel by panel"), &ReaderSettings::panelByPanel},
    {"leftToRight", QT_TRANSLATE_NOOP("Zizarir", "Left to right"), &ReaderSettings::leftToRight},
    {"splitWidePages", QT_TRANSLATE_NOOP("Zizarir", "Split wide pages"),
     &ReaderSettings::splitWidePages},
    {"cropMargins", QT_TRANSLATE_NOOP("Zizarir", "Crop margins"), &ReaderSettings::cropMargins},
    {"twoPages", QT_TRANSLATE_NOOP("Zizarir", "Two pages in landscape"), &ReaderSettings::twoPages},
};

inline constexpr char kReaderFile[] = "/private/var/mobile/Library/Folivo/Reader.ini";

// Loads Reader.ini: every switch it names with a valid value takes it, every other one its
// default; all defaults when the file is missing or unreadable.
void LoadReaderSettings();
// Replaces Reader.ini atomically, creating the settings directory first if needed; false when
// it could not be written (the old file is then untouched).
bool SaveReaderSettings();

// The file's text, and back. Lines are "key=on" or "key=off" under a "[Reading]" header; lines
// that are not, unknown keys and other values are passed over.
QByteArray ReaderSettingsToText(const ReaderSettings &settings);
ReaderSettings ReaderSettingsFromText(const QByteArray &text);
