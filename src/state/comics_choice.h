#pragma once
// The comics folder chosen in the program, kept for later runs in a small file of its own beside
// Pref.dat (ComicsFolder.txt): the host path's bytes and a line end. A comics folder named on the
// command line is taken over it.

#include <QByteArray>
#include <QString>

// The folder chosen in an earlier run, as a path string (path_bytes.h); a null string when none
// was chosen or the file holds no absolute path.
QString LoadChosenComicsFolder();
// Replaces the file atomically; false when it could not be written.
bool SaveChosenComicsFolder(const QString &hostFolder);

// The file's bytes and back; the first line is the path, anything after it is passed over.
QByteArray ComicsChoiceToText(const QString &hostFolder);
QString ComicsChoiceFromText(const QByteArray &text);
