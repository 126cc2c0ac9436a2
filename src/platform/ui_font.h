#pragma once
// The toolkit's type: sizes in points, so text keeps its size on a scaled window.

#include <QFont>

inline QFont UIFont(int pointSize, bool bold = false) {
    QFont font;
    font.setPixelSize(pointSize);
    font.setBold(bold);
    return font;
}
