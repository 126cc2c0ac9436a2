#include "launch_options.h"

#include <sys/stat.h>

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <cmath>
#include <cstdlib>
#include <memory>

#include "book_path.h"
#include "hid_replay_service.h"
#include "host_paths.h"
#include "path_bytes.h"

namespace {

constexpr double kScaleStep = 0.25;
constexpr double kLargestScale = 8.0;

// The parser works on strings; the arguments reach it as Latin-1 so that every byte comes back
// unchanged (file names need not be UTF-8), and values are turned back into bytes.
QString carrier(const QByteArray &bytes) {
    return QString::fromLatin1(bytes);
}
QByteArray bytes(const QString &carried) {
    return carried.toLatin1();
}

QString hostString(const QString &carried) {
    return QFile::decodeName(bytes(carried));
}

QString defaultStateDirectory() {
    const QString xdg = QProcessEnvironment::systemEnvironment().value("XDG_STATE_HOME");
    const QString base = xdg.isEmpty() ? QDir::homePath() + "/.local/state" : xdg;
    return base + "/zizarir";
}

QString absoluteClean(const QString &path) {
    return QDir::cleanPath(QDir::current().absoluteFilePath(path));
}

// The path as bytes, made absolute and without ".", ".." or doubled "/", keeping its bytes.
QByteArray absoluteCleanBytes(const QByteArray &path) {
    QByteArray full =
        path.startsWith('/') ? path : QFile::encodeName(QDir::currentPath()) + '/' + path;
    QList<QByteArray> parts;
    for (const QByteArray &part : full.split('/')) {
        if (part.isEmpty() || part == ".") continue;
        if (part == "..") {
            if (!parts.isEmpty()) parts.removeLast();
        } else {
            parts.append(part);
        }
    }
    return '/' + parts.join('/');
}

QByteArray canonical(const QByteArray &path) {
    std::unique_ptr<char, decltype(&std::free)> resolved(realpath(path.constData(), nullptr),
                                                         &std::free);
    return resolved ? QByteArray(resolved.get()) : QByteArray();
}

bool parseScale(const QString &text, double *scale) {
    bool ok = false;
    const double value = text.toDouble(&ok);
    const double steps = value / kScaleStep;
    if (!ok || value < kScaleStep || value > kLargestScale || steps != std::floor(steps))
        return false;
    *scale = value;
    return true;
}

bool parseOrientation(const QString &text, int *orientation) {
    bool ok = false;
    const int value = text.toInt(&ok);
    if (!ok || value < 1 || value > 4) return false;
    *orientation = value;
    return true;
}

LaunchRequest failure(const QByteArray &message) {
    return {std::nullopt, "zizarir: " + message + '\n', 2};
}

// The logical path of the book named on the command line, found through the host-path map;
// the comics folder may be reached through symbolic links on either side.
QByteArray logicalBookPath(const QByteArray &argument) {
    const QByteArray book = absoluteCleanBytes(argument);
    const QByteArray logical = LogicalComicsPath(book);
    if (!logical.isEmpty()) return logical;
    const QByteArray comics = QFile::encodeName(HostComicsDirectory());
    const QByteArray realBook = canonical(book), realComics = canonical(comics);
    if (realBook.isEmpty() || realComics.isEmpty() || !realBook.startsWith(realComics + '/'))
        return {};
    return LogicalComicsPath(comics + realBook.mid(realComics.size()));
}

std::optional<QByteArray> replayFileProblem(const QString &path) {
    const QFileInfo info(path);
    if (!info.exists()) return QByteArray("no such file");
    if (info.isDir()) return QByteArray("is a folder, not a file");
    std::vector<AccelerometerReport> reports;
    ReplayFileFault fault;
    if (ReadAccelerometerReplay(path, &reports, &fault)) return std::nullopt;
    if (fault.line == 0) return "cannot be read: " + fault.reason.toUtf8();
    return "line " + QByteArray::number(fault.line) + " is not three numbers: \"" + fault.text +
           '"';
}

}  // namespace

QList<QByteArray> ArgumentBytes(int argc, char **argv) {
    QList<QByteArray> arguments;
    for (int i = 0; i < argc; ++i) arguments.append(QByteArray(argv[i]));
    return arguments;
}

LaunchRequest ParseLaunchOptions(const QList<QByteArray> &arguments) {
    QCommandLineParser parser;
    parser.setApplicationDescription(
        "Zizarir, a comic-book reader for zip archives of page images (.zip, .cbz).");
    const QCommandLineOption help({"h", "help"}, "Show this help and quit.");
    const QCommandLineOption version({"v", "version"}, "Show the version and quit.");
    const QCommandLineOption comics("comics", "Folder of books (default ~/Comics).", "DIR");
    const QCommandLineOption state("state", "Folder of Pref.dat and Page.dat.", "DIR");
    const QCommandLineOption accel("accel", "Replay accelerometer reports from FILE.", "FILE");
    const QCommandLineOption orientation("orientation", "Device orientation 1 to 4.", "N");
    const QCommandLineOption scale("scale", "Window scale, 0.25 to 8 in steps of 0.25.", "N");
    const QCommandLineOption fullScreen("fullscreen",
                                        "Fill the screen, the page centred on black.");
    parser.addOptions({help, version, comics, state, accel, orientation, scale, fullScreen});
    parser.addPositionalArgument("FILE", "A book in the comics folder, opened at its saved page.",
                                 "[FILE]");
    QStringList carried;
    for (const QByteArray &argument : arguments) carried.append(carrier(argument));
    if (!parser.parse(carried)) return failure(bytes(parser.errorText()));
    if (parser.isSet(help)) {
        // The parser takes the program's name from the application object, which is not built
        // yet: help needs no display.
        return {std::nullopt, bytes(parser.helpText()).replace("<executable_name>", "zizarir"), 0};
    }
    if (parser.isSet(version)) return {std::nullopt, "zizarir " ZZ_VERSION "\n", 0};

    LaunchOptions options;
    options.comicsDirectory = absoluteClean(parser.isSet(comics) ? hostString(parser.value(comics))
                                                                 : QDir::homePath() + "/Comics");
    options.stateDirectory = absoluteClean(parser.isSet(state) ? hostString(parser.value(state))
                                                               : defaultStateDirectory());
    if (parser.isSet(comics)) {
        const QFileInfo info(options.comicsDirectory);
        // A folder that is missing may be a drive not mounted yet: the list shows it empty.
        if (info.exists() && !info.isDir()) {
            return failure("--comics " + bytes(parser.value(comics)) + ": not a folder");
        }
    }
    if (parser.isSet(accel)) {
        options.accelerometerReplay = absoluteClean(hostString(parser.value(accel)));
        if (const auto problem = replayFileProblem(options.accelerometerReplay)) {
            return failure("--accel " + bytes(parser.value(accel)) + ": " + *problem);
        }
    }
    if (parser.isSet(orientation)) {
        int value = 0;
        if (!parseOrientation(parser.value(orientation), &value)) {
            return failure("--orientation " + bytes(parser.value(orientation)) +
                           ": takes 1, 2, 3 or 4");
        }
        options.orientation = value;
    }
    if (parser.isSet(scale) && !parseScale(parser.value(scale), &options.scale)) {
        return failure("--scale " + bytes(parser.value(scale)) +
                       ": takes a number from 0.25 to 8 in steps of 0.25");
    }
    options.fullScreen = parser.isSet(fullScreen);

    SetHostRoots(options.comicsDirectory, options.stateDirectory);
    const QStringList positional = parser.positionalArguments();
    if (positional.size() > 1) return failure("one book at a time: " + bytes(positional.join(' ')));
    if (positional.size() == 1) {
        const QByteArray book = bytes(positional.first());
        options.book = logicalBookPath(book);
        if (options.book.isEmpty()) {
            return failure(book + ": not in the comics folder " +
                           QFile::encodeName(options.comicsDirectory));
        }
        struct stat info {};
        const bool isFile =
            ::stat(absoluteCleanBytes(book).constData(), &info) == 0 && S_ISREG(info.st_mode);
        if (!isFile) return failure(book + ": no such book");
        if (!FitsBookPath(PathFromBytes(options.book)))
            return failure(book + ": path too long");
    }
    return LaunchRequest{options, {}, 0};
}
