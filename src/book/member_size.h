#pragma once
// The size of an archive member as its zip64 records give it.

#include <unzip.h>

// The uncompressed size of the archive's current member, whose directory record is `info`, with
// its zip64 extra field read (which minizip 1.1 does not read: see zip_record.h).
ZPOS64_T CurrentMemberSize(unzFile zipfile, const unz_file_info64 &info);
