// libFuzzer target: arbitrary bytes opened as a book through the reader's own file layer (from
// a file in memory), every page listed and decoded as one search for a page would.

#include <sys/mman.h>
#include <unistd.h>

#include <QByteArray>
#include <cstdint>
#include <memory>

#include "fuzz_pages.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    qInstallMessageHandler(DropFuzzMessage);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    static const int file = memfd_create("book", MFD_CLOEXEC);
    if (file < 0 || ftruncate(file, 0) != 0 || pwrite(file, data, size, 0) != ssize_t(size)) {
        __builtin_trap();
    }
    const std::unique_ptr<Archive> archive =
        OpenHostArchive("/proc/self/fd/" + QByteArray::number(file));
    if (archive) DecodeEveryPage(*archive, size);
    return 0;
}
