// libFuzzer target: arbitrary bytes opened as a book, every page listed and decoded.

#include <QtGlobal>
#include <cstddef>
#include <cstdint>

#include "page_decoder.h"
#include "page_list.h"
#include "zip_archive.h"
#include "zip_builder.h"

namespace {

// The image decoders report damaged data as warnings; printing them would only slow the search.
void dropMessage(QtMsgType, const QMessageLogContext &, const QString &) {}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    qInstallMessageHandler(dropMessage);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    unzFile handle = OpenMemoryArchive(&bytes);
    if (handle == nullptr) return 0;
    ZipArchive zipfile(handle);
    // The input's length picks the orientation and the fit mode, so every path is reached.
    const int orient = int(size % 4) + 1;
    const bool fitScreen = (size / 4) % 2 == 0;
    PageDecodeState state;
    for (const BookPage &page : ReadPageList(zipfile)) {
        PageImage image;
        DecodeBookPage(zipfile, page, {orient, fitScreen}, state, image);
    }
    return 0;
}
