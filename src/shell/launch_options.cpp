#include "launch_options.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QProcessEnvironment>
#include <cstdio>
#include <cstring>

namespace {

QString defaultStateDirectory() {
    const QString xdg = QProcessEnvironment::systemEnvironment().value("XDG_STATE_HOME");
    const QString base = xdg.isEmpty() ? QDir::homePath() + "/.local/state" : xdg;
    return base + "/zizarir";
}

bool parseInt(const QString &text, int low, int high, int *value) {
    bool ok = false;
    const int parsed = text.toInt(&ok);
    if (!ok || parsed < low || parsed > high) return false;
    *value = parsed;
    return true;
}

}  // namespace

std::optional<LaunchOptions> ParseLaunchOptions(const QStringList &arguments, int *exitCode) {
    QCommandLineParser parser;
    parser.setApplicationDescription("Zizarir, a comic-book reader for zip archives of pages.");
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption comics("comics", "Folder of books (default ~/Comics).", "DIR",
                                    QDir::homePath() + "/Comics");
    const QCommandLineOption state("state", "Folder of Pref.dat and Page.dat.", "DIR",
                                   defaultStateDirectory());
    const QCommandLineOption accel("accel", "Replay accelerometer reports from FILE.", "FILE");
    const QCommandLineOption orientation("orientation", "Device orientation 1 to 4.", "N");
    const QCommandLineOption scale("scale", "Window scale, a whole number 1 to 8.", "N");
    parser.addOptions({comics, state, accel, orientation, scale});
    if (!parser.parse(arguments)) {
        std::fprintf(stderr, "zizarir: %s\n", qPrintable(parser.errorText()));
        *exitCode = 2;
        return std::nullopt;
    }
    if (parser.isSet("help")) parser.showHelp(0);
    if (parser.isSet("version")) parser.showVersion();

    LaunchOptions options;
    options.comicsDirectory = QDir::cleanPath(QDir::current().absoluteFilePath(parser.value(comics)));
    options.stateDirectory = QDir::cleanPath(QDir::current().absoluteFilePath(parser.value(state)));
    if (parser.isSet(accel)) options.accelerometerReplay = parser.value(accel);
    if (parser.isSet(orientation)) {
        int value = 0;
        if (!parseInt(parser.value(orientation), 1, 4, &value)) {
            std::fprintf(stderr, "zizarir: --orientation takes 1, 2, 3 or 4\n");
            *exitCode = 2;
            return std::nullopt;
        }
        options.orientation = value;
    }
    if (parser.isSet(scale) && !parseInt(parser.value(scale), 1, 8, &options.scale)) {
        std::fprintf(stderr, "zizarir: --scale takes a whole number from 1 to 8\n");
        *exitCode = 2;
        return std::nullopt;
    }
    return options;
}

int RequestedScale(int argc, char **argv) {
    for (int i = 1; i < argc; ++i) {
        const char *value = nullptr;
        if (std::strcmp(argv[i], "--scale") == 0 && i + 1 < argc) value = argv[i + 1];
        if (std::strncmp(argv[i], "--scale=", 8) == 0) value = argv[i] + 8;
        if (value) {
            const int scale = std::atoi(value);
            return scale >= 1 && scale <= 8 ? scale : 0;
        }
    }
    return 0;
}
