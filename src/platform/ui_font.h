#pragma once
// The toolkit's type: sizes in points, so text keeps its size on a scaled window.

#include <QFont>

// The Japanese face that fills in for the characters the interface's own face lacks: it has a
// bold weight, so a bold Japanese title is as bold as the Latin letters beside it.
inline constexpr char kJapaneseFace[] = "Noto Sans CJK JP";

inline QFont UIFont(int pointSize, bool bold = false) {
    QFont font;
    font.setPixelSize(pointSize);
    font.setBold(bold);
    return font;
}

// Makes every font of the interface fall back to the Japanese face first; once, at start.
void InstallInterfaceFonts();
