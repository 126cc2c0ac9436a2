#pragma once
// A book's path as the fixed buffers hold it: the NUL-terminated bytes of the path as the file
// system lists them (UTF-8 where the names are) in kBookPathSize bytes.

#include <QString>

inline constexpr int kBookPathSize = 512;

// Whether the path's bytes and their NUL fit a buffer.
bool FitsBookPath(const QString &path);
// Copies the path into `buffer`; false, leaving the buffer untouched, when it does not fit.
bool CopyPathToBuffer(const QString &path, char (&buffer)[kBookPathSize]);
QString PathFromBuffer(const char (&buffer)[kBookPathSize]);
