#include "panel_listing.h"

#include <algorithm>

#include "page_decoder.h"
#include "page_list.h"

namespace {

// Decoded as the reader decodes a page outside the fit-to-screen mode: at its own size, or
// redrawn to 1000 pixels on its long side when larger, within the decoder's bounds.
constexpr PageDecodeRequest kPanelDecode{1, false, {320, 480}, 1.0, 1.0f};

QByteArray panelLine(int index, QSize page, const std::vector<QRect> &panels, double sx,
                     double sy) {
    QByteArray line = "{\"page\": " + QByteArray::number(index) +
                      ", \"width\": " + QByteArray::number(page.width()) +
                      ", \"height\": " + QByteArray::number(page.height()) + ", \"panels\": [";
    for (size_t i = 0; i < panels.size(); ++i) {
        const QRect r = panels[i];
        // Edges scaled, then the box clipped to the page, so that boxes meet where they met.
        const int x0 = int(r.left() * sx + 0.5), y0 = int(r.top() * sy + 0.5);
        const int x1 = std::min(page.width(), int((r.right() + 1) * sx + 0.5));
        const int y1 = std::min(page.height(), int((r.bottom() + 1) * sy + 0.5));
        line += (i ? ", [" : "[") + QByteArray::number(x0) + ", " + QByteArray::number(y0) + ", " +
                QByteArray::number(x1 - x0) + ", " + QByteArray::number(y1 - y0) + "]";
    }
    return line + "]}\n";
}

}  // namespace

bool WriteBookPanels(const QByteArray &hostPath, ReadingDirection direction, std::FILE *out) {
    const std::unique_ptr<Archive> archive = OpenHostArchive(hostPath);
    if (!archive) return false;
    const std::vector<BookPage> pages = ReadPageList(*archive);
    for (size_t index = 0; index < pages.size(); ++index) {
        QByteArray data;
        PageImage image;
        if (ReadPageData(*archive, pages[index], data) != PageReadStatus::Read ||
            DecodePageData(data, kPanelDecode, image) != PageReadStatus::Read)
            continue;
        const QSize own(int(image.ownSize.width), int(image.ownSize.height));
        const QSize bitmap = image.bitmap.size();
        const std::vector<QRect> panels = FindPanels(image.bitmap, direction);
        const QByteArray line =
            panelLine(int(index), own, panels, double(own.width()) / bitmap.width(),
                      double(own.height()) / bitmap.height());
        std::fwrite(line.constData(), 1, size_t(line.size()), out);
    }
    std::fflush(out);
    return true;
}
