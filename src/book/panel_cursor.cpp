/*
 * Tracks which panel of a page is shown and computes the zoom and offset that put it on screen. A
 * page's arrival resets the state; its panels may come with it or later, and until one is shown or
 * left the page counts as arriving. Turns only propose a step, so the state moves when the caller
 * reports it through show or leave. The free functions hold no state: they turn page fractions to
 * the screen's orientation, fit and clamp a frame there, and map its centre back for the next
 * turn.
 */
#include "panel_cursor.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "fit_geometry.h"
#include "touch_geometry.h"

void PanelCursor::pageCame(std::optional<PagePanels> panels, bool forward) {
    m_panels = std::move(panels);
    m_forward = forward;
    m_arriving = true;
    m_shown = -1;
}

// Leaves the arriving flag and the shown panel alone, so panels found late can still give an
// arrival panel in the remembered direction.
void PanelCursor::panelsFound(PagePanels panels) {
    m_panels = std::move(panels);
}

int PanelCursor::arrivalPanel() const {
    return m_panels ? ArrivalPanel(*m_panels, m_forward) : -1;
}

void PanelCursor::show(int panel) {
    m_shown = panel;
    m_arriving = false;
}

void PanelCursor::leave() {
    m_shown = -1;
    m_arriving = false;
}

// An empty result means turn the page. With three panels and panel 2 shown, forwards gives 3, out
// of range, so the page turns; backwards gives panel 1.
PanelTurn PanelCursor::turn(bool forward, QPointF centre) const {
    if (!m_panels || m_panels->empty()) return {};
    const int from = m_shown >= 0 ? m_shown : NearestPanel(*m_panels, centre);
    const int to = from + (forward ? 1 : -1);
    if (to < 0 || to >= int(m_panels->size())) return {};
    return {false, to};
}

int ArrivalPanel(const PagePanels &panels, bool forward) {
    if (panels.empty()) return -1;
    return forward ? 0 : int(panels.size()) - 1;
}

namespace {

// At most one difference per axis is positive, so a point inside or on the edge gets exactly 0.
double EdgeDistance(const QRectF &r, QPointF p) {
    const double dx = std::max({r.left() - p.x(), 0.0, p.x() - r.right()});
    const double dy = std::max({r.top() - p.y(), 0.0, p.y() - r.bottom()});
    return std::hypot(dx, dy);
}

}  // namespace

int NearestPanel(const PagePanels &panels, QPointF point) {
    int nearest = -1;
    double best[2] = {std::numeric_limits<double>::max(), 0.0};
    for (size_t i = 0; i < panels.size(); ++i) {
        const QPointF toCentre = panels[i].center() - point;
        const double key[2] = {EdgeDistance(panels[i], point),
                               std::hypot(toCentre.x(), toCentre.y())};
        // Centre distance decides only between equal edge distances, as for overlapping panels
        // that both hold the point at 0; a full tie keeps the earlier panel.
        if (key[0] < best[0] || (key[0] == best[0] && key[1] < best[1])) {
            best[0] = key[0];
            best[1] = key[1];
            nearest = int(i);
        }
    }
    return nearest;
}

// The page view turns the page by a whole number of quarter turns (see UIImageView): a point
// (u, v) of the page lands at (1 - v, u) turned one way, (v, 1 - u) the other, (1 - u, 1 - v)
// upside down.
QPointF TurnedPoint(QPointF p, int orient) {
    switch (orient) {
        case 2:
            return {1.0 - p.x(), 1.0 - p.y()};
        case 3:
            return {1.0 - p.y(), p.x()};
        case 4:
            return {p.y(), 1.0 - p.x()};
        default:
            return p;
    }
}

// Turning can swap which corner is top left, hence the normalizing: in orientation 3, corners
// (0.1, 0.2) and (0.4, 0.6) become (0.8, 0.1) and (0.4, 0.4).
QRectF TurnedRect(QRectF rect, int orient) {
    return QRectF(TurnedPoint(rect.topLeft(), orient), TurnedPoint(rect.bottomRight(), orient))
        .normalized();
}

QPointF UnturnedPoint(QPointF p, int orient) {
    // The inverse of a quarter turn is the other quarter turn.
    const int inverse[5] = {1, 1, 2, 4, 3};
    return TurnedPoint(p, IsValidOrientation(orient) ? inverse[orient] : 1);
}

PanelFrame FramePanel(QRectF panel, int orient, CGSize image, CGSize area, float minZoom,
                      float maxZoom) {
    const CGSize turned = ZoomedExtent(image, 1.0f, IsPortrait(orient));
    panel = TurnedRect(panel, orient);
    const float width = float(panel.width()) * turned.width;
    const float height = float(panel.height()) * turned.height;
    float zoom = std::min(area.width / width, area.height / height);
    // The upper bound is raised to minZoom because std::clamp needs ordered bounds; when they
    // conflict, minZoom wins.
    zoom = std::clamp(zoom, minZoom, std::max(minZoom, maxZoom));
    auto axis = [zoom](double centre, float side, float view) {
        const float at = float(centre) * side * zoom - view / 2.0f;
        // Centre 0.9 of a 400 point side at zoom 2 in a 320 point view asks for 560 and gets 480,
        // the page's end. A side shorter than the view stays at 0.
        return std::clamp(at, 0.0f, std::max(0.0f, side * zoom - view));
    };
    const QPointF centre = panel.center();
    return {
        zoom,
        {axis(centre.x(), turned.width, area.width), axis(centre.y(), turned.height, area.height)}};
}

PanelFrame FramePanelOnScreen(QRectF panel, int orient, CGSize image, CGSize area, bool onePage) {
    const float fit = onePage ? PageFitZoom(image, area, IsPortrait(orient))
                              : FitZoom(image, area, IsPortrait(orient));
    return FramePanel(panel, orient, image, area, fit, kMaxPinchResize);
}

QPointF FrameCentre(const PanelFrame &frame, int orient, CGSize image, CGSize area) {
    const CGSize turned = ZoomedExtent(image, frame.zoom, IsPortrait(orient));
    return UnturnedPoint({(frame.offset.x + area.width / 2.0f) / turned.width,
                          (frame.offset.y + area.height / 2.0f) / turned.height},
                         orient);
}

bool SameFrame(const PanelFrame &a, const PanelFrame &b) {
    return std::abs(a.zoom - b.zoom) < 0.01f && std::abs(a.offset.x - b.offset.x) < 0.5f &&
           std::abs(a.offset.y - b.offset.y) < 0.5f;
}

// `t` is not clamped, so values outside 0 to 1 overshoot the two frames.
PanelFrame BlendFrames(const PanelFrame &from, const PanelFrame &to, float t) {
    auto mix = [t](float a, float b) { return a + (b - a) * t; };
    return {mix(from.zoom, to.zoom),
            {mix(from.offset.x, to.offset.x), mix(from.offset.y, to.offset.y)}};
}
