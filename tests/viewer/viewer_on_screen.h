#pragma once
// A fresh page viewer on screen for the viewer's widget tests: 320 x 480 points, no status bar,
// the settings at their defaults, no reading positions, its files under a temporary folder.

#include <QTemporaryDir>

#include "image_view.h"

// The viewer's delegate in the tests: counts the ends of the book and leaves the viewer as the
// application does; when `turnInside`, asks for a turn from inside the signal.
class ViewerDelegate : public ImageViewDelegate {
public:
    void imageViewFileEnd(ImageView *view, ImageView *sender) override;
    int ends = 0;
    bool turnInside = false;
};

// The viewer's parts, found among its children by their names.
ScrollImage *Scroller1(const ImageView *view);
ScrollImage *Scroller2(const ImageView *view);
// The scroller on screen.
ScrollImage *CurrentScroller(const ImageView *view);
UITransitionView *TransitionOf(const ImageView *view);
const Book &BookOf(const ImageView *view);
// The orientation pages are decoded for.
int OrientationOf(const ImageView *view);
// The worker that decodes the page on screen again once a zoom rests, and what it decodes for.
const PagePreparer &Sharpener(const ImageView *view);
PreparedFor SharpFor(const ImageView *view);

// What a fresh viewer starts from, for a test that puts it on screen itself.
void ResetViewerState(const QTemporaryDir &dir);

// Null when the window could not be shown.
ImageView *ShowFreshViewer(const QTemporaryDir &dir, ImageViewDelegate *delegate);

// Opens the book at `path` on `page` as the application does: read, then fitted. False when the
// book cannot be shown.
bool OpenBook(ImageView *view, const char *path, int page);
