#pragma once
// libarchive's own headers. Our archive.h (the book's archive interface) comes first on the
// include path and would be found for <archive.h>, so libarchive's is named by its full path,
// which the build gives.

#include ZZ_LIBARCHIVE_HEADER
#include <archive_entry.h>
