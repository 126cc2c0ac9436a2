#pragma once
// minizip file functions over a QByteArray, so archives are built and read without files.

#include <ioapi.h>

#include <QByteArray>

// File functions reading and writing `*bytes` (opening for writing empties it). The array must
// outlive every archive opened with them.
zlib_filefunc64_def MemoryZipIo(QByteArray *bytes);
