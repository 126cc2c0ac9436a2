#include "panel_stepper.h"

#include "reader_settings.h"
#include "reduced_motion.h"
#include "scroll_image.h"

namespace {

constexpr int kGlideMs = 300;
// The glide's first frame is drawn with the turn that starts it, one frame in: the page moves
// at once, not a frame later.
constexpr int kFrameMs = 16;

}  // namespace

PanelStepper::PanelStepper(QObject *parent) : QObject(parent) {
    m_glide.setStartValue(0.0f);
    m_glide.setEndValue(1.0f);
    m_glide.setDuration(kGlideMs);
    m_glide.setEasingCurve(QEasingCurve::InOutQuad);
    connect(&m_glide, &QVariantAnimation::valueChanged, this, [this](const QVariant &t) {
        if (isGliding()) place(BlendFrames(m_from, m_to, t.toFloat()));
    });
    connect(&m_glide, &QVariantAnimation::finished, this, [this] {
        place(m_to);
        emit rested();
    });
}

bool PanelStepper::applies() const {
    return readerSettings.panelByPanel && m_scroller;
}

void PanelStepper::pageCame(ScrollImage *scroller, std::optional<PagePanels> panels, bool forward) {
    if (!readerSettings.panelByPanel) return;
    stop();
    m_scroller = scroller;
    m_cursor.pageCame(std::move(panels), forward);
}

void PanelStepper::showArrival(bool animated) {
    if (!applies()) return;
    m_placed = current();  // the page's own place, until a panel takes it
    const int panel = m_cursor.isArriving() ? m_cursor.arrivalPanel() : -1;
    if (panel >= 0) moveTo(panel, animated);
}

void PanelStepper::rotationStarts() {
    if (!applies()) return;
    if (isGliding()) {
        stop();  // the panel it glided to is the one shown
    } else if (!SameFrame(current(), m_placed)) {
        m_cursor.leave();
    }
}

void PanelStepper::pageRefitted() {
    if (!applies()) return;
    m_placed = current();
    const int panel = m_cursor.isArriving() ? m_cursor.arrivalPanel() : m_cursor.shown();
    if (panel >= 0) moveTo(panel, false);
}

void PanelStepper::panelsFound(const PagePanels &panels) {
    if (!applies()) return;
    m_cursor.panelsFound(panels);
    if (m_cursor.isArriving() && SameFrame(current(), m_placed)) {
        moveTo(m_cursor.arrivalPanel(), true);
    }
}

bool PanelStepper::step(bool forward) {
    if (!applies()) return false;
    // A turn during a glide goes on from the panel it glides to; else a page moved by a pinch
    // or a scroll has left its panel.
    PanelFrame now = current();
    if (isGliding()) {
        stop();
        now = m_to;
    } else if (!SameFrame(now, m_placed)) {
        m_cursor.leave();
    }
    const QPointF centre =
        FrameCentre(now, m_scroller->orientation(), m_scroller->image().size(), screct.size);
    PanelTurn turn = m_cursor.turn(forward, centre);
    // A panel that shows just as the screen is now (beside the one shown, where the turned
    // screen's width holds a whole row) is passed: every step moves the page.
    while (!turn.turnsPage && SameFrame(frameOf(turn.panel), now)) {
        m_cursor.show(turn.panel);
        turn = m_cursor.turn(forward, centre);
    }
    if (turn.turnsPage) return false;
    moveTo(turn.panel, true);
    return true;
}

PanelFrame PanelStepper::frameOf(int panel) const {
    return FramePanelOnScreen(m_cursor.panels()[size_t(panel)], m_scroller->orientation(),
                              m_scroller->image().size(), screct.size, m_scroller->fitsAsOnePage());
}

void PanelStepper::moveTo(int panel, bool animated) {
    if (panel < 0) return;
    m_cursor.show(panel);
    m_to = frameOf(panel);
    m_placed = m_to;
    if (!animated || DesktopReducesMotion()) {
        place(m_to);
        emit rested();
        return;
    }
    m_from = current();
    m_glide.start();
    m_glide.setCurrentTime(kFrameMs);
}

void PanelStepper::place(const PanelFrame &frame) {
    // Resizing the page, even to its size, makes the page view scale its copy of the page anew:
    // a glide between panels of one zoom only moves it.
    if (frame.zoom != m_scroller->getPercent() || frame.zoom != m_scroller->shownPercent()) {
        m_scroller->setPercent(frame.zoom);
    }
    m_scroller->setOffset(frame.offset);
}

PanelFrame PanelStepper::current() const {
    return {m_scroller->shownPercent(), m_scroller->offset()};
}
