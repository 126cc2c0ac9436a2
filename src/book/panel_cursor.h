#pragma once
// Panel view's place on a page and the arithmetic of showing one panel. A turn steps to the
// next or previous panel while the page has one, else the page turns; a page that comes shows
// its first panel going forwards and its last going backwards. A pinch or a scroll leaves the
// panel shown: the next turn goes on from the panel nearest the middle of the screen.
// Panels are rectangles in fractions of their page (0 to 1 along each side), in reading order.

#include <QPointF>
#include <QRectF>
#include <optional>
#include <vector>

#include "geometry.h"

using PagePanels = std::vector<QRectF>;

// What a turn does in panel view: show `panel`, or turn the page.
struct PanelTurn {
    bool turnsPage = true;
    int panel = -1;

    bool operator==(const PanelTurn &) const = default;
};

class PanelCursor {
public:
    // A page came by a turn in `forward` (an opened page comes forwards); its panels may be
    // found later. Nothing of it is shown as a panel yet.
    void pageCame(std::optional<PagePanels> panels, bool forward);
    void panelsFound(PagePanels panels);
    bool knowsPanels() const { return m_panels.has_value(); }
    const PagePanels &panels() const { return *m_panels; }
    // The panel the page's coming shows: its first or its last; -1 while its panels are unknown.
    int arrivalPanel() const;
    // Whether the page came and nothing has been shown or left since.
    bool isArriving() const { return m_arriving; }

    void show(int panel);
    // A pinch or a scroll moved the page away from the panel shown.
    void leave();
    int shown() const { return m_shown; }
    // A turn, with the middle of the screen at `centre` (fractions of the page). Unknown panels
    // turn the page.
    PanelTurn turn(bool forward, QPointF centre) const;

private:
    std::optional<PagePanels> m_panels;
    bool m_forward = true;
    bool m_arriving = false;
    int m_shown = -1;
};

// The panel a page comes showing by a turn in `forward`: its first, or its last going backwards;
// -1 for no panels.
int ArrivalPanel(const PagePanels &panels, bool forward);

// The panel nearest `point`: one that holds it (the one whose centre is nearest, when several
// do), else the one whose edge is nearest. -1 for no panels.
int NearestPanel(const PagePanels &panels, QPointF point);

// A rectangle or a point of a page, in fractions of the page, as the screen shows the page in
// orientation `orient` (1 to 4): in fractions of the turned page's extent, from the screen's
// top-left corner; and back.
QRectF TurnedRect(QRectF rect, int orient);
QPointF UnturnedPoint(QPointF point, int orient);

// Where the scroller shows a page: its zoom and its offset, in points.
struct PanelFrame {
    float zoom = 1.0f;
    CGPoint offset;
};

// The frame showing `panel` of a page of `image` points, turned for orientation `orient`, as
// large as it fits in the screen's `area` (its sides as the portrait screen has them), between
// `minZoom` and `maxZoom`, centred, but never past the page's edges.
PanelFrame FramePanel(QRectF panel, int orient, CGSize image, CGSize area, float minZoom,
                      float maxZoom);
// The frame panel view shows `panel` at: as large as it fits `area`, never smaller than the page
// fitted for `orient` (turned, the page fills the reader's width), never above a pinch's largest
// zoom. An image that is `onePage` however wide (two pages side by side) is fitted whole.
PanelFrame FramePanelOnScreen(QRectF panel, int orient, CGSize image, CGSize area,
                              bool onePage = false);
// The middle of `area` on a page of `image` points shown at `frame` in orientation `orient`, in
// fractions of the page.
QPointF FrameCentre(const PanelFrame &frame, int orient, CGSize image, CGSize area);
// Whether two frames show the same (within a hundredth of a zoom step and half a point).
bool SameFrame(const PanelFrame &a, const PanelFrame &b);
// The frame `t` of the way (0 to 1) from `from` to `to`.
PanelFrame BlendFrames(const PanelFrame &from, const PanelFrame &to, float t);
