#include "viewer_on_screen.h"

#include <QtTest>
#include <cstring>

#include "host_paths.h"
#include "page_data.h"
#include "pref_data.h"
#include "ui_hardware.h"

void ResetViewerState(const QTemporaryDir &dir) {
    SetHostRoots(dir.filePath("comics"), dir.filePath("state"));
    InitPrefs();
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
    if (QTest::qWaitForWindowExposed(view)) return view;
    delete view;
    return nullptr;
}
