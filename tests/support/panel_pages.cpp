/*
 * Draws whole comic pages with known panels and scores detected boxes against them. DrawPanelPage
 * seeds one PanelRandom from kind and seed, lets it choose size, margins and layout, and hands the
 * same generator to render for art and grain, so an extra draw early on changes the rest of the
 * page. It returns the image with the frames as pixel boxes in reading order; insets and balloons
 * are drawn but not listed. PanelScore::add matches such a list with a detector's boxes and adds
 * to running totals.
 */
#include "panel_pages.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>

#include "page_images.h"
#include "panel_layouts.h"

namespace {

// The look of a page apart from its layout. The defaults also serve for insets, whatever the page
// around them looks like.
struct Paper {
    QColor background = Qt::white;
    bool frames = true;
    QColor frame = Qt::black;
    int grain = 0;        // the largest change noise makes to a channel
    int jpegQuality = 0;  // 0: not compressed
};

// All are 2:3, and DrawPanelPage picks an index from 0 to 3, so that range must follow the length
// of this list.
constexpr QSize kPageSizes[] = {{800, 1200}, {1000, 1500}, {700, 1050}, {1200, 1800}};

// The largest difference in one channel, not a sum over the three.
int channelDistance(const QColor &a, const QColor &b) {
    return std::max({std::abs(a.red() - b.red()), std::abs(a.green() - b.green()),
                     std::abs(a.blue() - b.blue())});
}

// A colour that stands out from the paper.
QColor inkColour(PanelRandom &random, const QColor &paper) {
    for (;;) {
        // A colour that passes exists for every paper: whatever a channel's value, 20 or 235 is at
        // least 108 away from it. On white, at least one channel must be 164 or less.
        const QColor colour(random.between(20, 235), random.between(20, 235),
                            random.between(20, 235));
        if (channelDistance(colour, paper) > 90) return colour;
    }
}

void drawArt(QPainter &painter, PanelRandom &random, const QPolygonF &frame, const Paper &paper) {
    // Clipping to the polygon, not to its bounding box, keeps the art out of slanted gutters.
    QPainterPath clip;
    clip.addPolygon(frame);
    painter.setClipPath(clip);
    const QRectF box = frame.boundingRect();
    // White inside needs a frame to tell it from the paper; art without frames or paper around
    // it is painted, not flat.
    const bool fullBleed = frame.boundingRect().size() ==
                           QSizeF(painter.device()->width(), painter.device()->height());
    // Style 0 is the paper's own colour, 1 a flat ink and 2 a gradient. A panel covering the whole
    // image gets 2, one on black paper or without frames gets 1 or 2, and others get any of the
    // three.
    const int first = fullBleed ? 2 : paper.background == Qt::black || !paper.frames ? 1 : 0;
    const int style = random.between(first, 2);
    if (style == 0) {
        painter.fillRect(box, paper.background);
    } else if (style == 1) {
        painter.fillRect(box, inkColour(random, paper.background));
    } else {
        QLinearGradient gradient(box.topLeft(), box.bottomRight());
        gradient.setColorAt(0, inkColour(random, paper.background));
        gradient.setColorAt(1, inkColour(random, paper.background));
        painter.fillRect(box, gradient);
    }
    const QRectF inner = box.adjusted(box.width() * 0.1, box.height() * 0.1, -box.width() * 0.1,
                                      -box.height() * 0.1);
    for (int n = random.between(3, 7); n > 0; --n) {
        const QPointF a(random.real(inner.left(), inner.right()),
                        random.real(inner.top(), inner.bottom()));
        const QPointF b(random.real(inner.left(), inner.right()),
                        random.real(inner.top(), inner.bottom()));
        painter.setPen(QPen(inkColour(random, paper.background), random.between(2, 5)));
        painter.setBrush(random.chance(0.5) ? QBrush(inkColour(random, paper.background))
                                            : QBrush());
        // The two points come in no fixed order, so the rectangle may have negative sides until it
        // is normalized.
        if (random.chance(0.5))
            painter.drawEllipse(QRectF(a, b).normalized());
        else
            painter.drawLine(a, b);
    }
    // The outline is drawn next and lies half outside the frame; a clip left in place would cut
    // that half off.
    painter.setClipping(false);
}

// A page 1200 wide gets lines of 4, one 700 wide about 2.3. DrawPanelPage uses the same width to
// size the panel boxes, so drawing and boxes must both take it from here.
double frameWidth(QSize size) {
    return std::max(2.0, size.width() / 300.0);
}

void drawFrame(QPainter &painter, const QPolygonF &frame, const QColor &colour, double width) {
    // Mitred joins give square outer corners, so a rectangular frame's ink fills the frame grown
    // by half the line width.
    painter.setPen(QPen(colour, width, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawPolygon(frame);
}

void drawBalloon(QPainter &painter, const QRectF &balloon, double line) {
    painter.setPen(QPen(Qt::black, line));
    painter.setBrush(Qt::white);
    painter.drawEllipse(balloon);
    const QRectF text = balloon.adjusted(balloon.width() * 0.25, balloon.height() * 0.3,
                                         -balloon.width() * 0.25, -balloon.height() * 0.3);
    // Bars a sixth of the text area high, a third apart, look like lines of lettering: a balloon
    // 90 high has a text area of 36, with bars of 6 every 12. In the loop `line` is the bar's
    // index, not the pen width.
    for (int line = 0; line < 3; ++line) {
        painter.fillRect(QRectF(text.left(), text.top() + text.height() * line / 3, text.width(),
                                text.height() / 6),
                         Qt::black);
    }
}

// Pixels are read as QRgb, so the image must be in a 32-bit format. Each channel has its own draw:
// with a grain of 14, a value of 250 ends between 236 and 255.
void addGrain(QImage &image, PanelRandom &random, int grain) {
    for (int y = 0; y < image.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            auto noisy = [&](int c) {
                return std::clamp(c + random.between(-grain, grain), 0, 255);
            };
            line[x] = qRgb(noisy(qRed(line[x])), noisy(qGreen(line[x])), noisy(qBlue(line[x])));
        }
    }
}

QImage render(QSize size, const PanelLayout &layout, const Paper &paper, PanelRandom &random) {
    // The lowest frame edge tells how much bottom margin is left. It is 0 where panels bleed off
    // the bottom, and then no page number is drawn.
    double lowest = 0;
    for (const QPolygonF &frame : layout.frames)
        lowest = std::max(lowest, frame.boundingRect().bottom());
    const double bottomMargin = size.height() - lowest;
    QImage image(size, QImage::Format_RGB32);
    image.fill(paper.background);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const double line = frameWidth(size);
    for (const QPolygonF &frame : layout.frames) {
        drawArt(painter, random, frame, paper);
        if (paper.frames) drawFrame(painter, frame, paper.frame, line);
    }
    // Insets follow all the frames and balloons come last, because each must cover what is under
    // it.
    for (const QPolygonF &inset : layout.insets) {
        drawArt(painter, random, inset, Paper{});
        drawFrame(painter, inset, Qt::black, line);
    }
    for (const QRectF &balloon : layout.balloons) drawBalloon(painter, balloon, line);
    if (bottomMargin > size.height() * 0.025) {
        // A page number in the bottom margin: no panel.
        const double h = bottomMargin * 0.4;
        // The mark fills the middle of the margin: with a margin of 60 it is 24 high and has 18
        // above and below.
        painter.fillRect(
            QRectF(size.width() / 2.0 - h, size.height() - bottomMargin * 0.7, h * 1.6, h),
            paper.background == Qt::black ? Qt::white : Qt::black);
    }
    // The painter must let go of the image before its pixels are changed directly or it is
    // replaced.
    painter.end();
    // Noise goes in before compression, so that the JPEG artefacts form around it. The decoded
    // image is brought back to the format it had.
    if (paper.grain) addGrain(image, random, paper.grain);
    if (paper.jpegQuality) {
        image = QImage::fromData(EncodeImage(image, "jpeg", paper.jpegQuality))
                    .convertToFormat(QImage::Format_RGB32);
    }
    return image;
}

std::vector<int> rowCounts(PanelRandom &random) {
    std::vector<int> counts(size_t(random.between(3, 4)));
    for (int &count : counts) count = random.between(1, 3);
    return counts;
}

}  // namespace

const char *PanelPageKindName(PanelPageKind kind) {
    switch (kind) {
        case PanelPageKind::Grid:
            return "grid";
        case PanelPageKind::IrregularRows:
            return "irregular rows";
        case PanelPageKind::TallPanel:
            return "tall panel beside rows";
        case PanelPageKind::Splash:
            return "splash";
        case PanelPageKind::Bleeds:
            return "bleeds";
        case PanelPageKind::BlackGutters:
            return "black gutters";
        case PanelPageKind::SlantedFrames:
            return "slanted frames";
        case PanelPageKind::BalloonsOverGutters:
            return "balloons over gutters";
        case PanelPageKind::Insets:
            return "insets";
        case PanelPageKind::NoiseAndJpeg:
            return "noise and JPEG";
        case PanelPageKind::TintedPaper:
            return "tinted paper";
    }
    return "";
}

PanelPage DrawPanelPage(PanelPageKind kind, int seed) {
    // Since 97 * 81 = 7857 is below 7919, seeds 0 to 81 start a different sequence for each pair
    // of kind and seed.
    PanelRandom random(seed * 97 + int(kind) * 7919);
    PanelPage page{kind, seed, seed % 2 == 0, {}, {}};
    const QSize size = kPageSizes[size_t(random.between(0, 3))];
    const QSizeF sizeF(size);
    // Margin and gutter are drawn for every kind, even where a case below sets margins to 0, so
    // the draws before the layout are the same for all kinds.
    const double margin = size.width() * random.real(0.03, 0.06);
    const double gutter = size.width() * random.real(0.012, 0.03);
    const bool rtl = page.rightToLeft;
    // The deeper bottom margin leaves room for the page number: it is at least 0.045 of the width,
    // and on these 2:3 pages render asks for more than 0.0375.
    PanelMargins margins{margin, margin, margin, margin * 1.5};
    Paper paper;
    PanelLayout layout;
    switch (kind) {
        case PanelPageKind::Grid: {
            // Every row gets the same number of panels, and `even` makes them all the same size.
            const std::vector<int> counts(size_t(random.between(2, 4)), random.between(2, 3));
            layout = RowsLayout(random, sizeF, margins, gutter, counts, true, rtl);
            break;
        }
        case PanelPageKind::TallPanel:
            layout = TallPanelLayout(random, sizeF, margin, gutter, rtl);
            break;
        case PanelPageKind::Splash:
            // Every third splash covers the whole image without a frame, which makes drawArt paint
            // it as a gradient.
            if (seed % 3 == 0) margins = {0, 0, 0, 0}, paper.frames = false;
            layout = RowsLayout(random, sizeF, margins, gutter, {1}, true, rtl);
            break;
        case PanelPageKind::Bleeds:
            // Two margins go to 0, chosen by the seed; the outlines there are half cut off by the
            // image edge.
            if (seed % 3 == 0) margins.top = margins.left = 0;
            if (seed % 3 == 1) margins.left = margins.right = 0;
            if (seed % 3 == 2) margins.top = margins.bottom = 0;
            layout = RowsLayout(random, sizeF, margins, gutter, rowCounts(random), false, rtl);
            break;
        case PanelPageKind::SlantedFrames:
            layout = SlantedLayout(random, sizeF, margin, gutter * 1.5, rtl);
            break;
        case PanelPageKind::BlackGutters:
            paper.background = Qt::black;
            // Odd seeds get white frames. Even seeds get none, so only the art's colours part a
            // panel from the black around it.
            paper.frames = seed % 2 == 1;
            paper.frame = Qt::white;
            [[fallthrough]];
        case PanelPageKind::IrregularRows:
        case PanelPageKind::BalloonsOverGutters:
        case PanelPageKind::Insets:
        case PanelPageKind::NoiseAndJpeg:
        case PanelPageKind::TintedPaper:
            layout = RowsLayout(random, sizeF, margins, gutter, rowCounts(random), false, rtl);
            break;
    }
    // Balloons and insets are measured on finished frames, so they come after the layout.
    if (kind == PanelPageKind::BalloonsOverGutters) AddBalloons(random, layout, sizeF, gutter);
    if (kind == PanelPageKind::Insets) AddInsets(random, layout);
    if (kind == PanelPageKind::NoiseAndJpeg) paper.grain = 14, paper.jpegQuality = 60;
    if (kind == PanelPageKind::TintedPaper) {
        paper.background =
            QColor(random.between(225, 245), random.between(210, 235), random.between(175, 215));
        paper.grain = 8, paper.jpegQuality = 80;
        if (random.chance(0.5)) AddBalloons(random, layout, sizeF, gutter);
    }
    page.image = render(size, layout, paper, random);
    // The pen is centred on the frame, so half its width lies outside and belongs to the panel:
    // with lines of 4 the box grows by 2 on each side.
    const double grow = paper.frames ? frameWidth(size) / 2 : 0;
    for (const QPolygonF &frame : layout.frames) {
        const QRectF box = frame.boundingRect().adjusted(-grow, -grow, grow, grow);
        // Rounding goes outwards, 32.4 to 99.6 becoming 32 to 100, and what bleeds past the image
        // is cut off. The order stays that of the frames, which PanelScore::add relies on.
        page.panels.push_back(box.toAlignedRect().intersected(page.image.rect()));
    }
    return page;
}

QImage DrawFramedPanels(QSize size, const std::vector<QPolygonF> &frames) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    for (const QPolygonF &frame : frames) drawFrame(painter, frame, Qt::black, frameWidth(size));
    return image;
}

double IntersectionOverUnion(const QRect &a, const QRect &b) {
    const QRect shared = a.intersected(b);
    // Areas are multiplied as doubles, so large rectangles cannot overflow an int. Two 100 x 100
    // squares 5 apart share 9500 of 10500, about 0.905; separate ones give 0, and so do two empty
    // ones.
    const double inter = double(shared.width()) * shared.height();
    const double uni = double(a.width()) * a.height() + double(b.width()) * b.height() - inter;
    return uni > 0 ? inter / uni : 0.0;
}

void PanelScore::add(const std::vector<QRect> &drawn, const std::vector<QRect> &boxes) {
    // Each box matches at most one drawn panel, the best pairs first.
    struct Pair {
        double iou;
        size_t drawn, box;
    };
    std::vector<Pair> pairs;
    // Pairs below 0.9 are dropped here, so a box that is only roughly right counts as spurious and
    // its panel as not found.
    for (size_t d = 0; d < drawn.size(); ++d)
        for (size_t b = 0; b < boxes.size(); ++b)
            if (const double iou = IntersectionOverUnion(drawn[d], boxes[b]); iou >= 0.9)
                pairs.push_back({iou, d, b});
    std::sort(pairs.begin(), pairs.end(),
              [](const Pair &a, const Pair &b) { return a.iou > b.iou; });
    std::vector<int> matchOfDrawn(drawn.size(), -1), matchOfBox(boxes.size(), -1);
    for (const Pair &pair : pairs) {
        // With the pairs sorted, the first one to claim a panel or a box is its best still open;
        // later pairs with either are passed over.
        if (matchOfDrawn[pair.drawn] >= 0 || matchOfBox[pair.box] >= 0) continue;
        matchOfDrawn[pair.drawn] = int(pair.box), matchOfBox[pair.box] = int(pair.drawn);
    }
    const int matched =
        int(std::count_if(matchOfDrawn.begin(), matchOfDrawn.end(), [](int m) { return m >= 0; }));
    // A page is in order when every panel has a match, no box is left over and box d matches panel
    // d. Two swapped boxes still count as found but fail this; a page with no panels and no boxes
    // passes.
    bool inOrder = matched == int(drawn.size()) && boxes.size() == drawn.size();
    for (size_t d = 0; inOrder && d < drawn.size(); ++d) inOrder = matchOfDrawn[d] == int(d);
    // The totals grow with each call. Four panels and five boxes with four matches add 4 to
    // `found`, 5 to `detected` and 1 to `spurious`.
    ++pages;
    pagesInOrder += inOrder;
    panels += int(drawn.size());
    found += matched;
    detected += int(boxes.size());
    spurious += int(boxes.size()) - matched;
}
