#pragma once
// Command-line options of the desktop program: where the phone's two folders live on the host,
// and the stand-ins for the device's sensors and screen.

#include <QString>
#include <QStringList>
#include <optional>

struct LaunchOptions {
    QString comicsDirectory;      // host folder shown as the comics folder
    QString stateDirectory;       // host folder holding Pref.dat and Page.dat
    QString accelerometerReplay;  // a file of "x y z" reports to play, or empty
    std::optional<int> orientation;
    int scale = 0;                // 0: chosen to fit the desktop
};

// Parses the options; prints help or an error and answers nothing when the program should stop
// (`exitCode` then says with which code).
std::optional<LaunchOptions> ParseLaunchOptions(const QStringList &arguments, int *exitCode);

// The integer window scale asked for by "--scale N" in raw arguments, before Qt starts; 0 if none.
int RequestedScale(int argc, char **argv);
