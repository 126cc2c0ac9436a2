/*
 * Keeps one label for each scroller and decides when it shows. Both the view's `pageShown` and a
 * tap accepted by `isInMiddleThird` lead to `showNumber`, which reads the book's position afresh
 * and either shows the label or clears it.
 */
#include "page_number_overlay.h"

#include "fit_geometry.h"
#include "image_view.h"
#include "page_number_label.h"
#include "reader_settings.h"

PageNumberOverlay::PageNumberOverlay(ImageView *view) : QObject(view), m_view(view) {
    connect(view, &ImageView::pageShown, this, &PageNumberOverlay::showNumber);
}

bool PageNumberOverlay::isInMiddleThird(int orient, CGPoint location, CGSize area) {
    const bool upright = IsPortrait(orient);
    const float along = upright ? location.x : location.y;
    const float extent = upright ? area.width : area.height;
    return along >= extent / 3.0f && along <= extent * 2.0f / 3.0f;
}

// Taps reach only the scroller on screen, so a tap is always on the page the book is at.
PageNumberLabel *PageNumberOverlay::labelOf(ScrollImage *scroller) {
    // The lookup inserts a null entry for a new scroller and the reference fills it, so the tap
    // connection is made once per scroller, not at each showing.
    PageNumberLabel *&label = m_labels[scroller];
    if (!label) {
        label = new PageNumberLabel(scroller);
        connect(scroller, &ScrollImage::tapped, this, [this, scroller](CGPoint location) {
            if (isInMiddleThird(scroller->orientation(), location, screct.size)) {
                showNumber(scroller);
            }
        });
    }
    return label;
}

void PageNumberOverlay::showNumber(ScrollImage *scroller) {
    PageNumberLabel *label = labelOf(scroller);
    const Book &book = m_view->book();
    const auto page = int(book.currentPosition());
    // A label still on screen is hidden too when the switch is off or the position lies outside
    // the book.
    if (!readerSettings.pageNumber || page < 0 || page >= book.pageCount()) {
        label->clear();
        return;
    }
    label->showNumber(int(book.firstShown()) + 1, int(book.lastShown()) + 1, book.pageCount(),
                      scroller->orientation());
}
