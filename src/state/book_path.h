#pragma once
// A book's path as the fixed buffers hold it: NUL-terminated UTF-8 in kBookPathSize bytes.

#include <QString>

inline constexpr int kBookPathSize = 512;

// Whether the path's UTF-8 bytes and their NUL fit a buffer.
bool FitsBookPath(const QString &path);
// Copies the path into `buffer`; false, leaving the buffer untouched, when it does not fit.
bool CopyPathToBuffer(const QString &path, char (&buffer)[kBookPathSize]);
QString PathFromBuffer(const char (&buffer)[kBookPathSize]);
