#pragma once
// Panel view on the page scroller on screen: while "Panel by panel" is on, a turn moves the
// page so that its next panel fills the screen, the zoom and the offset gliding there in 0.3 s,
// and only past the page's last panel (or before its first) does the page turn. A page that
// comes shows its first panel going forwards, its last going backwards. In every orientation the
// panel fills the screen as the reader holds it; a rotation shows the same panel again.

#include <QObject>
#include <QVariantAnimation>
#include <optional>

#include "panel_cursor.h"

class ScrollImage;

class PanelStepper : public QObject {
    Q_OBJECT
public:
    explicit PanelStepper(QObject *parent = nullptr);

    // A page was put on `scroller` by a turn in `forward` direction, with its panels if found.
    void pageCame(ScrollImage *scroller, std::optional<PagePanels> panels, bool forward);
    // The page has its place (fitted, or kept at the zoom before): its first or last panel
    // takes it, at once or gliding there.
    void showArrival(bool animated);
    // The screen is about to rotate: the panel shown, if the page still shows one, is shown
    // again once the page is fitted for the new orientation (pageRefitted).
    void rotationStarts();
    void pageRefitted();
    // The page's panels, found after it came: its first or last panel glides in unless the
    // page was moved meanwhile.
    void panelsFound(const PagePanels &panels);
    // A turn: true when it moves to a panel of the page, false when the page is to turn.
    bool step(bool forward);
    // Ends any glide where it is.
    void stop() { m_glide.stop(); }
    bool isGliding() const { return m_glide.state() == QAbstractAnimation::Running; }

signals:
    // The page came to rest on a panel: it may be decoded again for its new zoom.
    void rested();

private:
    bool applies() const;
    // Where `panel` of the page fills the screen as it is now.
    PanelFrame frameOf(int panel) const;
    void moveTo(int panel, bool animated);
    void place(const PanelFrame &frame);
    PanelFrame current() const;

    ScrollImage *m_scroller = nullptr;
    PanelCursor m_cursor;
    PanelFrame m_placed;  // where the page was last put by a move or its arrival
    PanelFrame m_from;
    PanelFrame m_to;
    QVariantAnimation m_glide;
};
