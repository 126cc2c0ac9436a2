// libFuzzer target: arbitrary bytes opened as a RAR, 7z or tar book, every page listed and
// decoded.

#include <cstdint>

#include "fuzz_pages.h"
#include "stream_archive.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    qInstallMessageHandler(DropFuzzMessage);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    if (const std::unique_ptr<StreamArchive> archive = StreamArchive::inMemory(bytes)) {
        DecodeEveryPage(*archive, size);
    }
    return 0;
}
