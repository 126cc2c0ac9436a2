#include "book_formats.h"

namespace {

bool isStreamArchive(const QByteArray &head) {
    return head.startsWith(QByteArray("Rar!\x1A\x07", 6)) ||
           head.startsWith(QByteArray("7z\xBC\xAF\x27\x1C", 6)) || head.mid(257, 5) == "ustar";
}

}  // namespace

const QStringList &BookExtensions() {
    static const QStringList extensions{"zip", "cbz", "rar", "cbr", "7z",
                                        "cb7", "tar", "cbt", "pdf"};
    return extensions;
}

BookFormat BookFormatOf(const QByteArray &name, const QByteArray &head) {
    if (name.toLower().endsWith(".zip")) return BookFormat::Zip;
    if (isStreamArchive(head)) return BookFormat::Stream;
    // A PDF may start with a few bytes of something else; a zip whose first member is a PDF
    // stays a zip.
    if (!head.startsWith("PK") && head.contains("%PDF-")) return BookFormat::Pdf;
    return BookFormat::Zip;
}
