// libFuzzer target: arbitrary bytes opened as a book through the reader's own file layer (from
// a file in memory), every page listed and decoded as one search for a page would.

#include <sys/mman.h>
#include <unistd.h>

#include <QByteArray>
#include <QtGlobal>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "page_decoder.h"
#include "page_list.h"

namespace {

// The image decoders report damaged data as warnings; printing them would only slow the search.
void dropMessage(QtMsgType, const QMessageLogContext &, const QString &) {}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    qInstallMessageHandler(dropMessage);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    static const int file = memfd_create("book", MFD_CLOEXEC);
    if (file < 0 || ftruncate(file, 0) != 0 || pwrite(file, data, size, 0) != ssize_t(size)) {
        __builtin_trap();
    }
    const std::unique_ptr<Archive> archive =
        OpenHostArchive("/proc/self/fd/" + QByteArray::number(file));
    if (!archive) return 0;
    // The input's length picks the orientation and the fit mode, so every path is reached.
    const int orient = int(size % 4) + 1;
    const bool fitScreen = (size / 4) % 2 == 0;
    PageDecodeState state;
    PageSearch search;
    for (const BookPage &page : ReadPageList(*archive)) {
        PageImage image;
        DecodeBookPage(*archive, page, {orient, fitScreen}, state, image, &search);
    }
    return 0;
}
