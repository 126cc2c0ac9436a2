// libFuzzer target: arbitrary bytes opened as a PDF book, every page listed and drawn.

#include <cstdint>

#include "fuzz_pages.h"
#include "pdf_book.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    qInstallMessageHandler(DropFuzzMessage);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    if (const std::unique_ptr<PdfBook> book = PdfBook::inMemory(bytes))
        DecodeEveryPage(*book, size);
    return 0;
}
