#pragma once
// Comic pages drawn with panels whose places are known, for the panel finder's tests and its
// accuracy table: every kind of page a finder meets, drawn the same on every machine.

#include <QImage>
#include <QPolygonF>
#include <QRect>
#include <vector>

enum class PanelPageKind {
    Grid,
    IrregularRows,
    TallPanel,
    Splash,
    Bleeds,
    BlackGutters,
    SlantedFrames,
    BalloonsOverGutters,
    Insets,
    NoiseAndJpeg,
    TintedPaper,
};

inline constexpr PanelPageKind kPanelPageKinds[] = {
    PanelPageKind::Grid,          PanelPageKind::IrregularRows,
    PanelPageKind::TallPanel,     PanelPageKind::Splash,
    PanelPageKind::Bleeds,        PanelPageKind::BlackGutters,
    PanelPageKind::SlantedFrames, PanelPageKind::BalloonsOverGutters,
    PanelPageKind::Insets,        PanelPageKind::NoiseAndJpeg,
    PanelPageKind::TintedPaper,
};

const char *PanelPageKindName(PanelPageKind kind);

struct PanelPage {
    PanelPageKind kind;
    int seed = 0;
    bool rightToLeft = false;
    QImage image;
    std::vector<QRect> panels;  // in reading order, in the image's pixels
};

// Page `seed` of a kind: its size, layout, art and reading direction all follow from the seed.
PanelPage DrawPanelPage(PanelPageKind kind, int seed);

// A page of `size` on white paper with a black frame around each of `frames` (no art inside),
// for tests that place panels by hand.
QImage DrawFramedPanels(QSize size, const std::vector<QPolygonF> &frames);

// The panels a finder found on a set of pages, against those drawn.
struct PanelScore {
    int pages = 0;
    int pagesInOrder = 0;  // every panel found, nothing spurious, in the drawn order
    int panels = 0;
    int found = 0;     // drawn panels matched by a found box with IoU >= 0.9
    int detected = 0;  // boxes found
    int spurious = 0;  // boxes found that match no drawn panel

    void add(const std::vector<QRect> &drawn, const std::vector<QRect> &boxes);
    double foundShare() const { return panels ? double(found) / panels : 1.0; }
    double orderShare() const { return pages ? double(pagesInOrder) / pages : 1.0; }
    double spuriousShare() const { return detected ? double(spurious) / detected : 0.0; }
};

double IntersectionOverUnion(const QRect &a, const QRect &b);
