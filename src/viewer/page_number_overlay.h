#pragma once
// The page number over the viewer's pages: when a page comes on screen (a book opened, a turn),
// the scroller showing it labels it with its number and the book's count for a moment; a tap in
// the middle third of the page shows the label again. Nothing shows while the "Page number"
// switch is off.

#include <QHash>
#include <QObject>

#include "geometry.h"

class ImageView;
class PageNumberLabel;
class ScrollImage;

class PageNumberOverlay : public QObject {
    Q_OBJECT
public:
    explicit PageNumberOverlay(ImageView *view);

    // Whether `location` (window points) lies in the middle third of the page area `area`
    // across the reader's width in orientation `orient`: the screen's width upright, its height
    // rotated.
    static bool isInMiddleThird(int orient, CGPoint location, CGSize area);

    // The label over the scroller's page; made with the first page the scroller shows.
    PageNumberLabel *labelOf(ScrollImage *scroller);

private:
    void showNumber(ScrollImage *scroller);

    ImageView *m_view;
    QHash<ScrollImage *, PageNumberLabel *> m_labels;  // children of their scrollers
};
