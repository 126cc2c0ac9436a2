#pragma once
// The phone's fixed folders mapped onto host folders. Every file access turns its logical path
// into a host path here, at the moment of the access; nothing else on the host is reachable.

#include <QByteArray>
#include <QString>

inline constexpr char kComicsRoot[] = "/var/mobile/Media/Comic";
inline constexpr char kStateRoot[] = "/private/var/mobile/Library/Folivo";
// The folder of a book opened from outside the comics folder: a third root, so that the book is
// read through the same paths as every other.
inline constexpr char kOpenedRoot[] = "/var/mobile/Media/Opened";

// The two host folders as path strings (path_bytes.h), so names that are not UTF-8 keep their
// bytes.
void SetHostRoots(const QString &comicsDirectory, const QString &stateDirectory);
QString HostComicsDirectory();
// Another comics folder for the rest of the run.
void SetHostComicsDirectory(const QString &comicsDirectory);
// The host folder that kOpenedRoot stands for: the folder of the one book opened from outside
// the comics folder; none by default.
void SetOpenedFolder(const QString &folder);

// The host path for a logical path under one of the roots (the root itself included, with
// or without a trailing "/"); a null string for any other path and for one with a ".." part.
QString HostPath(const QString &logicalPath);
// The same, as bytes for the C file and archive functions; empty when not reachable.
QByteArray HostPathBytes(const QString &logicalPath);
// The host path as its user knows it, to be shown: "~/Comics/Vol 1.zip" when it lies under the
// home folder, a replacement character for each byte of a name that is not UTF-8; the logical
// path itself when it is not reachable.
QString HostPathForDisplay(const QString &logicalPath);
// The way back: the logical path of an absolute, clean host path in the comics folder (the
// folder itself included), byte for byte; empty for a path outside it.
QByteArray LogicalComicsPath(const QByteArray &hostPath);
