#include "launch_options.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "book_path.h"
#include "comics_choice.h"
#include "file_manager.h"
#include "hid_replay_service.h"
#include "host_paths.h"
#include "path_bytes.h"

namespace {

constexpr double kScaleStep = 0.25;
constexpr double kLargestScale = 8.0;

// The parser works on strings; the arguments reach it as Latin-1 so that every byte comes back
// unchanged (file names need not be UTF-8), and values are turned back into bytes.
QString carrier(const QByteArray &bytes) {
    // Byte 0xE9 becomes U+00E9, and bytes() turns it back into 0xE9. Decoded as UTF-8, a lone 0xE9
    // would be replaced and the file name lost.
    return QString::fromLatin1(bytes);
}
QByteArray bytes(const QString &carried) {
    return carried.toLatin1();
}

QByteArray defaultStateDirectory() {
    const QByteArray xdg = qgetenv("XDG_STATE_HOME");
    // An empty XDG_STATE_HOME counts as unset.
    const QByteArray base =
        xdg.isEmpty() ? QFile::encodeName(QDir::homePath()) + "/.local/state" : xdg;
    return base + "/zizarir";
}

QByteArray workingFolder() {
    // Given a null buffer, getcwd allocates one of the size needed, hence the free. It fails when,
    // for example, the working folder has been deleted; "/" then stands in.
    std::unique_ptr<char, decltype(&std::free)> folder(::getcwd(nullptr, 0), &std::free);
    return folder ? QByteArray(folder.get()) : QByteArray("/");
}

QByteArray absoluteBytes(const QByteArray &path) {
    // ".." and links stay in the result, so canonical() can have the kernel resolve them in order.
    return path.startsWith('/') ? path : workingFolder() + '/' + path;
}

// The path as bytes, made absolute and without ".", ".." or doubled "/", keeping its bytes.
QByteArray absoluteCleanBytes(const QByteArray &path) {
    // The cleaning is purely textual: "/a//b/./../c" gives "/a/c" even when b is a link to
    // elsewhere, so the result can name another file than the kernel would reach. A ".." at the
    // root is dropped.
    const QByteArray full = absoluteBytes(path);
    QList<QByteArray> parts;
    for (const QByteArray &part : full.split('/')) {
        if (part.isEmpty() || part == ".") continue;
        if (part == "..") {
            if (!parts.isEmpty()) parts.removeLast();
        } else {
            parts.append(part);
        }
    }
    // With no parts left, as for "/..", this is "/".
    return '/' + parts.join('/');
}

QByteArray canonical(const QByteArray &path) {
    // realpath allocates its result and fails when a component is missing; the empty answer then
    // means that no such file can be reached.
    std::unique_ptr<char, decltype(&std::free)> resolved(realpath(path.constData(), nullptr),
                                                         &std::free);
    return resolved ? QByteArray(resolved.get()) : QByteArray();
}

bool parseScale(const QString &text, double *scale) {
    bool ok = false;
    const double value = text.toDouble(&ok);
    const double steps = value / kScaleStep;
    // 0.25 is a power of two, so the division is exact: 1.5 gives 6 and passes, 1.3 gives about
    // 5.2 and fails. A NaN slips past both range tests but is unequal to its own floor, so it
    // fails here. On failure *scale keeps its value.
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
    // Without options the caller has nothing to run, only this line to print.
    return {std::nullopt, "zizarir: " + message + '\n', 2};
}

bool isFolder(const QByteArray &path) {
    struct stat info {};
    // stat follows links, so a link to a folder counts as one.
    return ::stat(path.constData(), &info) == 0 && S_ISDIR(info.st_mode);
}

// The logical path of the book at real path `real`, named on the command line as `given`: the
// path as given, cleaned, when the kernel reaches that same file by it (so a link inside the
// comics folder keeps its name, and its reading position); else the real path under the comics
// folder's real path. Empty when the file lies outside the comics folder.
QByteArray logicalBookPath(const QByteArray &given, const QByteArray &real) {
    const QByteArray lexical = LogicalComicsPath(absoluteCleanBytes(given));
    // Comparing real paths catches a ".." after a link, where the cleaned text may name a
    // different file.
    if (!lexical.isEmpty() && canonical(HostPathBytes(PathFromBytes(lexical))) == real) {
        return lexical;
    }
    const QByteArray comics = PathBytes(HostComicsDirectory());
    const QByteArray realComics = canonical(comics);
    // The added "/" keeps "/mnt/Comics2/a.cbz" from passing as a file under "/mnt/Comics".
    if (realComics.isEmpty() || !real.startsWith(realComics + '/')) return {};
    // If the comics folder links to "/mnt/c" and the book is "/mnt/c/x/a.cbz", mid() leaves
    // "/x/a.cbz", which is put behind the comics folder's own path.
    return LogicalComicsPath(comics + real.mid(realComics.size()));
}

// Where a book given as a file is opened: by its logical path in the comics folder, else from
// its own folder, which kOpenedRoot then stands for.
void placeBook(const QByteArray &given, const QByteArray &real, LaunchOptions *options) {
    options->book = logicalBookPath(given, real);
    if (!options->book.isEmpty()) return;
    const qsizetype slash = real.lastIndexOf('/');
    options->openedFolder = PathFromBytes(slash == 0 ? QByteArray("/") : real.left(slash));
    options->book = kOpenedRoot + real.mid(slash);
}

std::optional<QByteArray> replayFileProblem(const QByteArray &path) {
    struct stat info {};
    if (::stat(path.constData(), &info) != 0) return QByteArray("no such file");
    if (S_ISDIR(info.st_mode)) return QByteArray("is a folder, not a file");
    // The reports are dropped after this trial read; the options carry only the path.
    std::vector<AccelerometerReport> reports;
    ReplayFileFault fault;
    if (ReadAccelerometerReplay(PathFromBytes(path), &reports, &fault)) return std::nullopt;
    if (fault.line == 0) return "cannot be read: " + fault.reason.toUtf8();
    return "line " + QByteArray::number(fault.line) + " is not three numbers: \"" + fault.text +
           '"';
}

// Makes the settings folder exist, parents too, and answers what keeps it from holding the
// state files: a reader that could never save must not start.
std::optional<QByteArray> stateFolderProblem(const QByteArray &folder) {
    if (const int error = MakeHostFolders(folder)) {
        return "cannot be created: " + QByteArray(std::strerror(error));
    }
    if (!isFolder(folder)) return QByteArray("not a folder");
    if (::access(folder.constData(), W_OK | X_OK) != 0) {
        return "cannot be written: " + QByteArray(std::strerror(errno));
    }
    return std::nullopt;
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
    const QCommandLineOption fullScreen("fullscreen", "Fill the screen.");
    const QCommandLineOption panels(
        "panels", "Print the panels of each page of FILE as JSON lines, then quit.");
    const QCommandLineOption leftToRight("left-to-right",
                                         "With --panels: the book reads left to right.");
    parser.addOptions({help, version, comics, state, accel, orientation, scale, fullScreen});
    parser.addOptions({panels, leftToRight});
    parser.addPositionalArgument("FILE", "A book, opened at its saved page.", "[FILE]");
    QStringList carried;
    for (const QByteArray &argument : arguments) carried.append(carrier(argument));
    if (!parser.parse(carried)) return failure(bytes(parser.errorText()));
    if (parser.isSet(help)) {
        // The parser takes the program's name from the application object, which is not built
        // yet: help needs no display.
        return {std::nullopt, bytes(parser.helpText()).replace("<executable_name>", "zizarir"), 0};
    }
    if (parser.isSet(version)) return {std::nullopt, "zizarir " ZZ_VERSION "\n", 0};
    if (parser.isSet(panels)) {
        if (parser.positionalArguments().size() != 1) return failure("--panels takes one book");
        LaunchOptions options;
        options.panelsBook = absoluteCleanBytes(bytes(parser.positionalArguments().first()));
        options.panelsLeftToRight = parser.isSet(leftToRight);
        return {options, {}, 0};
    }

    LaunchOptions options;
    LaunchRequest request;
    const QByteArray stateGiven =
        parser.isSet(state) ? bytes(parser.value(state)) : defaultStateDirectory();
    if (stateGiven.isEmpty()) return failure("--state \"\": names no folder");
    const QByteArray stateFolder = absoluteCleanBytes(stateGiven);
    options.stateDirectory = PathFromBytes(stateFolder);
    SetHostRoots({}, options.stateDirectory);
    const QString chosen = parser.isSet(comics) ? QString() : LoadChosenComicsFolder();
    const QByteArray comicsFolder =
        absoluteCleanBytes(parser.isSet(comics) ? bytes(parser.value(comics))
                           : chosen.isNull()    ? QFile::encodeName(QDir::homePath()) + "/Comics"
                                                : PathBytes(chosen));
    options.comicsDirectory = PathFromBytes(comicsFolder);
    if (parser.isSet(comics)) {
        struct stat info {};
        // A folder that is missing may be a drive not mounted yet, or one to make: the window
        // offers to make or choose one.
        const QByteArray named = "--comics " + EscapedBytes(bytes(parser.value(comics)));
        if (::stat(comicsFolder.constData(), &info) != 0) {
            request.text = "zizarir: " + named + ": no such folder\n";
        } else if (!S_ISDIR(info.st_mode)) {
            return failure(named + ": not a folder");
        }
    }
    if (parser.isSet(accel)) {
        const QByteArray replay = absoluteCleanBytes(bytes(parser.value(accel)));
        options.accelerometerReplay = PathFromBytes(replay);
        if (const auto problem = replayFileProblem(replay)) {
            return failure("--accel " + EscapedBytes(bytes(parser.value(accel))) + ": " + *problem);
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
        // The file is the one the kernel reaches by the path given, links and ".." included.
        const QByteArray book = bytes(positional.first());
        const QByteArray real = canonical(absoluteBytes(book));
        struct stat info {};
        // A file that cannot be read as a book is opened all the same: the window says so.
        if (real.isEmpty() || ::stat(real.constData(), &info) != 0 || !S_ISREG(info.st_mode)) {
            return failure(book + ": no such book");
        }
        placeBook(book, real, &options);
        if (!FitsBookPath(PathFromBytes(options.book))) return failure(book + ": path too long");
    }
    SetOpenedFolder(options.openedFolder);
    if (const auto problem = stateFolderProblem(stateFolder)) {
        return failure((parser.isSet(state) ? "--state " + EscapedBytes(stateGiven)
                                            : EscapedBytes(stateFolder)) +
                       ": " + *problem);
    }
    request.options = options;
    return request;
}
