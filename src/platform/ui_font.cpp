#include "ui_font.h"

#include <QFontInfo>
#include <QGuiApplication>

void InstallInterfaceFonts() {
    QFont font = QGuiApplication::font();
    // The face the default resolves to, by name: a generic name such as "Sans Serif" is no face
    // of its own and would hand every letter to the Japanese face.
    font.setFamilies({QFontInfo(font).family(), QString::fromLatin1(kJapaneseFace)});
    QGuiApplication::setFont(font);
}
