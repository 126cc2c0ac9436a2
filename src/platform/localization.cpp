/*
 * Looks texts up in the translator that InstallTranslations loads, so a text fetched before that
 * call stays in English.
 */
#include "localization.h"

#include <QCoreApplication>
#include <QLocale>
#include <QTranslator>

#include "bundle.h"

QString Localized(const char *englishText) {
    // The context name must match the one in the translation files, or no text is found.
    return QCoreApplication::translate("Zizarir", englishText);
}

void InstallTranslations() {
    auto *translator = new QTranslator(QCoreApplication::instance());
    if (translator->load(QLocale(), "zizarir", "_", BundleDirectory() + "/i18n")) {
        QCoreApplication::installTranslator(translator);
    } else {
        delete translator;
    }
}
