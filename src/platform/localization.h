#pragma once
// Every text the program shows goes through here: the English text is the key, and the text
// itself is shown when no translation is installed for it.

#include <QString>

QString Localized(const char *englishText);

// Installs the translation for the system's locale from the bundle, if there is one.
void InstallTranslations();
