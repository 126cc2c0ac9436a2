#include "book_formats.h"

#include <QFile>

namespace {

// Enough for a tar header's "ustar" magic at offset 257.
constexpr qint64 kSignatureBytes = 512;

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

BookFormat BookFormatOf(const QByteArray &hostPath) {
    if (hostPath.toLower().endsWith(".zip")) return BookFormat::Zip;
    QFile file(QFile::decodeName(hostPath));
    if (!file.open(QIODevice::ReadOnly)) return BookFormat::Zip;
    const QByteArray head = file.read(kSignatureBytes);
    if (isStreamArchive(head)) return BookFormat::Stream;
    // A PDF may start with a few bytes of something else; a zip whose first member is a PDF
    // stays a zip.
    if (!head.startsWith("PK") && head.contains("%PDF-")) return BookFormat::Pdf;
    return BookFormat::Zip;
}
