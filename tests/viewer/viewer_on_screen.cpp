/*
 * Puts a viewer into a known state for tests and reads its inner parts without hooks in the viewer
 * itself. Globals are reset before a view is built, then a book is opened on it; the lookups
 * search the view's child objects on each call, so they follow the scroller and page current at
 * that moment.
 */
#include "viewer_on_screen.h"

#include <QtTest>
#include <cstring>

#include "book_directions.h"
#include "host_paths.h"
#include "page_data.h"
#include "pref_data.h"
#include "reader_settings.h"
#include "ui_hardware.h"
#include "ui_transition_view.h"
#include "viewing_state.h"

void ViewerDelegate::imageViewFileEnd(ImageView *view, ImageView *) {
    ++ends;
    // Cleared before the nested turn, which therefore runs with the viewer already marked as left.
    IsViewingComic = 0;
    if (turnInside) view->scrollImageFileNext(nullptr, nullptr);
}

ScrollImage *Scroller1(const ImageView *view) {
    return view->findChild<ScrollImage *>("_scroller1");
}

ScrollImage *Scroller2(const ImageView *view) {
    return view->findChild<ScrollImage *>("_scroller2");
}

ScrollImage *CurrentScroller(const ImageView *view) {
    return qobject_cast<ScrollImage *>(TransitionOf(view)->currentView());
}

UITransitionView *TransitionOf(const ImageView *view) {
    return view->findChild<UITransitionView *>();
}

const Book &BookOf(const ImageView *view) {
    return *view->findChild<Book *>();
}

int OrientationOf(const ImageView *view) {
    return BookOf(view).decodeRequest().orient;
}

const PagePreparer &Sharpener(const ImageView *view) {
    return *view->findChild<PagePreparer *>("sharpener");
}

PreparedFor SharpFor(const ImageView *view) {
    const Book &book = BookOf(view);
    // The key is a copy: one taken before a pinch or a page turn still names the old page and
    // zoom, so a test can check that its result was dropped.
    PreparedFor key = book.preparedFor(book.currentPosition());
    key.zoom = CurrentScroller(view)->shownPercent();
    return key;
}

void ResetViewerState(const QTemporaryDir &dir) {
    // The roots come first, since the settings and directions loaded below are looked up under
    // them.
    SetHostRoots(dir.filePath("comics"), dir.filePath("state"));
    InitPrefs();
    readerSettings = ReaderSettings();
    LoadBookDirections();  // none in a fresh settings folder
    UIHardware::_setStatusBarHeight(0.0f);
    std::memset(pageData, 0, sizeof pageData);
    PagesCnt = 0;
    isDoing = 0;
}

ImageView *ShowFreshViewer(const QTemporaryDir &dir, ImageViewDelegate *delegate) {
    ResetViewerState(dir);
    auto *view = new ImageView(CGRectMake(0, 0, 320, 480));
    view->setImageDelegate(delegate);
    view->show();
    // On success the caller owns the view and must delete it before the folder.
    if (QTest::qWaitForWindowExposed(view)) return view;
    delete view;
    return nullptr;
}

bool OpenBook(ImageView *view, const char *path, int page) {
    view->setFile(path);
    view->setPage(page);
    if (view->reloadFile() != 0) return false;
    view->fitImage();
    return true;
}
