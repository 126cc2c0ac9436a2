#pragma once
// RAR archives for tests, tools and benchmarks: no free tool writes RAR, so these are written
// here from the published descriptions of the two block formats, with stored (uncompressed)
// members only.

#include "archive_builder.h"

// RAR 1.5 to 4.x blocks (the "RAR4" format).
QByteArray Rar4Archive(const std::vector<ArchiveMember> &members);
// RAR 5.0 blocks.
QByteArray Rar5Archive(const std::vector<ArchiveMember> &members);
