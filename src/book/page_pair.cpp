#include "page_pair.h"

#include <QPainter>
#include <cmath>

#include "fit_geometry.h"
#include "fit_size.h"
#include "page_preparer.h"
#include "panel_finder.h"

namespace {

bool IsWide(CGSize size) {
    return size.width > size.height;
}

// The page's panels moved into the band of the pair it is drawn in: `left` and `share` in
// fractions of the pair's width.
void AppendPanels(const PagePanels &panels, double left, double share, PagePanels &pair) {
    for (const QRectF &panel : panels) {
        pair.emplace_back(left + panel.x() * share, panel.y(), panel.width() * share,
                          panel.height());
    }
}

// The fit rules' size for a pair: fitted to the screen as one page (never as a spread, which
// the rules show half of turned), else at its own size unless that is above the size limit.
QSize PairRedrawSize(CGSize own, const PageDecodeRequest &request) {
    if (!request.fitScreen) return LimitedSize(own);
    const float zoom = PageFitZoom(own, request.screen, IsPortrait(request.orient));
    return QSize(int(own.width * zoom), int(own.height * zoom));
}

// A pair of `own` size as it is shown: its size in points by the fit rules, and its zoom.
struct PairFit {
    CGSize size;
    int flag;  // 1 when redrawn at another size than its own
    float zoom;
};

PairFit FitPair(CGSize own, const PageDecodeRequest &request) {
    const QSize redraw = PairRedrawSize(own, request);
    const CGSize size = redraw.isEmpty() ? own : CGSizeMake(redraw.width(), redraw.height());
    const float zoom = request.zoom > 0.0f
                           ? request.zoom
                           : PageFitZoom(size, request.area, IsPortrait(request.orient));
    return {size, redraw.isEmpty() ? 0 : 1, zoom};
}

}  // namespace

std::optional<uint32_t> PairPartner(uint32_t page, uint32_t count) {
    if (page == 0 || page >= count) return std::nullopt;
    const uint32_t partner = PartnerFollows(page) ? page + 1 : page - 1;
    if (partner >= count) return std::nullopt;
    return partner;
}

bool PagesPair(CGSize earlier, CGSize later) {
    return !IsWide(earlier) && !IsWide(later) && earlier.height > 0 && later.height > 0;
}

CGSize PairOwnSize(CGSize earlier, CGSize later) {
    const float height = std::max(earlier.height, later.height);
    const float width =
        earlier.width * height / earlier.height + later.width * height / later.height;
    return CGSizeMake(std::round(width), height);
}

JoinedPages JoinPages(const PageImage &earlier, const std::optional<PagePanels> &earlierPanels,
                      const PageImage &later, const std::optional<PagePanels> &laterPanels,
                      ReadingDirection direction, const PageDecodeRequest &request) {
    JoinedPages joined;
    PageImage &pair = joined.image;
    pair.ownSize = PairOwnSize(earlier.ownSize, later.ownSize);
    const PairFit fit = FitPair(pair.ownSize, request);
    pair.size = fit.size;
    pair.flag = fit.flag;
    pair.paired = true;
    const QSize pixels =
        PageBitmapSize(pair.size, pair.ownSize, fit.zoom, request.devicePixelRatio);
    // Each page takes the share of the width its own size gives it at the pair's height.
    const double earlierWidth =
        double(earlier.ownSize.width) * pair.ownSize.height / earlier.ownSize.height;
    const double earlierShare = std::clamp(earlierWidth / pair.ownSize.width, 0.0, 1.0);
    const int earlierPixels = int(std::lround(pixels.width() * earlierShare));
    const bool earlierLeft = direction == ReadingDirection::LeftToRight;
    const QRect earlierRect(earlierLeft ? 0 : pixels.width() - earlierPixels, 0, earlierPixels,
                            pixels.height());
    const QRect laterRect(earlierLeft ? earlierPixels : 0, 0, pixels.width() - earlierPixels,
                          pixels.height());
    pair.bitmap = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
    pair.bitmap.fill(Qt::transparent);
    {
        QPainter painter(&pair.bitmap);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(earlierRect, earlier.bitmap);
        painter.drawImage(laterRect, later.bitmap);
    }
    if (earlierPanels && laterPanels) {
        const double width = pixels.width();
        joined.panels.emplace();
        AppendPanels(*earlierPanels, earlierRect.x() / width, earlierRect.width() / width,
                     *joined.panels);
        AppendPanels(*laterPanels, laterRect.x() / width, laterRect.width() / width,
                     *joined.panels);
    }
    return joined;
}

PageReadStatus DecodePair(Archive &archive, const BookPage &page, const BookPage &partner,
                          const PreparedFor &shape, const PageDecodeRequest &request,
                          PageImage &image, std::optional<PagePanels> *panels, PageSearch *search) {
    PageDecodeState unnoted;  // the size note is the pair's, taken where it is shown
    CGSize own;
    const PageReadStatus status = ProbeBookPage(archive, page, request, own, search);
    if (status != PageReadStatus::Read) return status;
    const std::optional<CGSize> besideOwn = ProbePartner(archive, partner, own, request, search);
    if (!besideOwn) return DecodeBookPage(archive, page, request, unnoted, image, search);
    // The zoom each page is decoded at: its pixels are those of its band of the pair.
    const PairFit pair = FitPair(PairOwnSize(own, *besideOwn), request);
    auto inPair = [&](CGSize pageOwn) {
        const QSize alone = RedrawSize(pageOwn, request);
        const float height = alone.isEmpty() ? pageOwn.height : float(alone.height());
        PageDecodeRequest share = request;
        share.zoom = pair.zoom * pair.size.height / height;
        return share;
    };
    // The partner first: when it does not decode after all, the page is decoded on its own.
    PageImage beside;
    if (DecodeBookPage(archive, partner, inPair(*besideOwn), unnoted, beside, search) !=
        PageReadStatus::Read) {
        return DecodeBookPage(archive, page, request, unnoted, image, search);
    }
    PageImage shown;
    const PageReadStatus shownStatus =
        DecodeBookPage(archive, page, inPair(own), unnoted, shown, search);
    if (shownStatus != PageReadStatus::Read) return shownStatus;
    std::optional<PagePanels> shownPanels, besidePanels;
    if (panels) {
        shownPanels = FindPagePanels(shown.bitmap, shape.direction);
        besidePanels = FindPagePanels(beside.bitmap, shape.direction);
    }
    JoinedPages joined =
        PartnerFollows(shape.page)
            ? JoinPages(shown, shownPanels, beside, besidePanels, shape.direction, request)
            : JoinPages(beside, besidePanels, shown, shownPanels, shape.direction, request);
    image = std::move(joined.image);
    if (panels) *panels = std::move(joined.panels);
    return PageReadStatus::Read;
}

std::optional<CGSize> ProbePartner(Archive &archive, const BookPage &partner, CGSize ownSize,
                                   const PageDecodeRequest &request, PageSearch *search) {
    if (IsWide(ownSize)) return std::nullopt;  // a spread is not read beside anything
    CGSize beside;
    if (ProbeBookPage(archive, partner, request, beside, search) != PageReadStatus::Read ||
        !PagesPair(ownSize, beside)) {
        return std::nullopt;
    }
    return beside;
}
