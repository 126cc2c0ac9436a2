#pragma once
// Command-line options of the desktop program: where the phone's two folders live on the host,
// the stand-ins for the device's sensors and screen, and a book to open at once.

#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

struct LaunchOptions {
    // Host paths as path strings (path_bytes.h): they keep bytes that are not UTF-8.
    QString comicsDirectory;      // host folder shown as the comics folder
    QString stateDirectory;       // host folder holding Pref.dat and Page.dat
    QString accelerometerReplay;  // a regular file of "x y z" reports to play, or empty
    std::optional<int> orientation;
    double scale = 0.0;  // a multiple of 0.25; 0: chosen to fit the screen
    bool fullScreen = false;
    // Logical path of the book to open at launch, or empty; a book outside the comics folder
    // lies under kOpenedRoot, which stands for `openedFolder`.
    QByteArray book;
    QString openedFolder;   // host folder of a book outside the comics folder, or empty
    QByteArray panelsBook;  // --panels: a book (host path) whose panels are printed, no window
    bool panelsLeftToRight = false;
};

// What a command line asks for: to run with `options`, or to stop at once after printing
// `text` (help or version on standard output with status 0, one error line on standard error
// with status 2). A run may come with `text` too: a line for standard error about a fault the
// window then deals with.
struct LaunchRequest {
    std::optional<LaunchOptions> options;
    QByteArray text;
    int exitCode = 0;
};

// Reads the arguments as the bytes the system passed (the first is the program's name) and
// checks everything that can be checked before a window exists: the replay file, the folders,
// the numbers, and that a book given is a file. The comics folder is the one named, else the one
// chosen in an earlier run, else ~/Comics. Last, it makes the settings folder exist: one that
// cannot be made or written is a fault, for a reader that cannot save.
LaunchRequest ParseLaunchOptions(const QList<QByteArray> &arguments);

// The arguments of main as bytes.
QList<QByteArray> ArgumentBytes(int argc, char **argv);
