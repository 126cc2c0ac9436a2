#pragma once
// Opens a zip archive on disk for reading through a few blocks of the file held in memory.
//
// The archive library's own file functions seek before nearly every read, and each seek drops
// the C library's buffer, so walking a directory of many entries or skipping many small members
// costs system calls for every record. Here a seek only moves a position, and reads are served
// from a few blocks of the file, each refilled with one positioned read.

#include <unzip.h>

#include <QByteArray>

#include "zip_record.h"

// The archive at `hostPath` (a path on this machine), or nullptr when it cannot be opened or
// is not a zip archive. `readAt`, when given, is set to read the same file's bytes at any
// offset (through the same blocks), for as long as the archive is open.
unzFile OpenArchiveFile(const QByteArray &hostPath, ArchiveReadAt *readAt = nullptr);
