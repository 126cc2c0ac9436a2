#pragma once
// The size of an archive member as its zip64 records give it.

#include <unzip.h>

// The uncompressed size of the archive's current member, whose directory record is `info`.
// minizip 1.1 takes a size of 0xFFFFFFFF in the central directory for a plain
// size on 64-bit hosts (it looks for (unsigned long)-1, which is 2^64 - 1 there), so it never
// reads the zip64 extra field that holds the true size; that field is read here instead.
ZPOS64_T CurrentMemberSize(unzFile zipfile, const unz_file_info64 &info);
