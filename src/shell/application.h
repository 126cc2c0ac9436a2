#pragma once
// The one application object: builds every screen at launch, is the delegate of all of them,
// and decides from their reports what is shown next.

#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>
#include <vector>

#include "ex_nav_bar.h"
#include "file_browser.h"
#include "image_view.h"
#include "navigation_globals.h"
#include "prefs_view.h"
#include "screen_saver_inhibitor.h"
#include "ui_alert_sheet.h"
#include "ui_transition_view.h"
#include "ui_window.h"
#include "window_scale.h"
#include "zip_file_browser.h"

class PageCounts;

class Application : public QObject,
                    public UINavigationBarDelegate,
                    public ExNavBarDelegate,
                    public FileBrowserDelegate,
                    public ZipFileBrowserDelegate,
                    public UIAlertSheetDelegate,
                    public PrefsViewDelegate,
                    public ImageViewDelegate {
    Q_OBJECT
public:
    Application();
    ~Application() override;

    // Whether the window is to fill the screen and its scale to follow its size; before
    // launching.
    void setWindowScaling(WindowScaling scaling) { m_scaling = scaling; }
    // Loads the state and builds every screen; builds nothing (window() stays null) when a
    // termination signal came during the start-up scan.
    void applicationDidFinishLaunching();
    // Opens the book given when the program was started (a logical path) at its saved page,
    // as the book sheet's "Start with saved position" does, in place of the start-up sheet.
    // A book outside the comics folder (under kOpenedRoot) opens over the list as it stands.
    void openBookFromLaunch(const QByteArray &logicalPath);
    void applicationWillSuspend();
    void gravityGyGz(float gx, float gy, float gz);
    void deviceOrientationChanged();

    // The screens, for the desktop's keys and for tests.
    UIWindow *window() const { return m_window.get(); }
    UIView *mainView() const { return _mainview; }
    ImageView *imageView() const { return _imageview; }
    ExNavBar *navigationBar() const { return _navbar; }
    FileBrowser *currentBrowser() const { return _currentBrowser; }
    ZipFileBrowser *zipBrowser() const { return _zbrowser; }
    PrefsView *prefsView() const { return _prefsview; }
    UITransitionView *fullScreenTransition() const { return _transition; }
    UITransitionView *tableTransition() const { return _tabletransition; }

    // Screen reports.
    void navigationBarButtonClicked(UINavigationBar *bar, int button) override;
    void exNavBarPopNavigationItem(ExNavBar *bar) override;
    void fileBrowserFileSelected(FileBrowser *browser, const QString &path) override;
    void zipFileBrowserFileSelected(ZipFileBrowser *browser, int row) override;
    void alertSheetButtonClicked(UIAlertSheet *sheet, int button) override;
    void prefsViewDone(PrefsView *view) override;
    void imageViewFileEnd(ImageView *view, ImageView *sender) override;

private:
    // Gives every screen its frame on the screen the window has now.
    void layoutScreens();
    void buildNavigationBar();
    FileBrowser *makeFileBrowser();
    // The start-up sheet, or with no comics folder the sheet that offers to make or choose one.
    void showStartupSheet();
    void offerComicsFolder();
    void createComicsFolder();
    // Asks the desktop for a folder; the one chosen becomes the comics folder, for later runs too.
    void chooseComicsFolder();
    // Lists the comics folder again from its top, as it now is.
    void showComicsFolder();
    // What to do with the book at `path`, chosen in a folder list (NowFilePath holds it).
    void showBookSheet(const QString &path);
    // A sheet's button: its title, and what it does (nothing but close the sheet when empty);
    // a row stands above the buttons (see UIAlertSheet::addRowWithTitle).
    struct SheetButton {
        QString title;
        std::function<void()> action;
        bool isRow = false;
    };
    // Shows sheet `id` above `above`; a button clicked closes it, then does its action.
    UIAlertSheet *showSheet(SheetId id, const QString &title, const QString &body,
                            std::vector<SheetButton> buttons, UIView *above,
                            Qt::TextElideMode titleElision = Qt::ElideMiddle);
    // The answers of the sheets' buttons.
    void openLastBook();
    void showSettings();
    void showPageList();
    // Shows the folder at `path` in the other folder list, one navigation level deeper.
    void enterFolder(const QString &path, int style);
    void switchFolderList();
    void openChosenBook(bool atSavedPage);
    void openBook(const char *path, bool atSavedPage);
    // Shows the viewer after the first decode of a book answered `result` (0 shown), or the
    // notice that the book or its page cannot be shown.
    void showOpenedBook(int result);
    int showImageFromCurrentPage();
    void showViewer();
    // Past the last page of a book opened from a folder list: the sheet offering the book that
    // follows it in its folder, when there is one.
    void offerNextBook();
    // The screen saver waits while a book is on screen in a shown window, as the reader chose.
    void updateScreenAwake();

    std::unique_ptr<UIWindow> m_window;  // lives for the whole run
    ScreenSaverInhibitor *m_screenAwake = nullptr;
    PageCounts *m_pageCounts = nullptr;
    QString m_openBook;  // the book opened from a folder list and shown; empty for none
    QString m_nextBook;  // the book the next-book sheet offers
    WindowScaling m_scaling;
    QPointer<UIAlertSheet> m_startupSheet;
    std::vector<std::function<void()>> m_sheetActions;  // the sheet up's, by button from 1
    UIView *_mainview = nullptr;
    ExNavBar *_navbar = nullptr;
    FileBrowser *_browser = nullptr;
    FileBrowser *_browser2 = nullptr;
    ZipFileBrowser *_zbrowser = nullptr;
    FileBrowser *_currentBrowser = nullptr;
    UITransitionView *_transition = nullptr;
    UITransitionView *_tabletransition = nullptr;
    PrefsView *_prefsview = nullptr;
    ImageView *_imageview = nullptr;
};

// The one application object, set at launch; read by the accelerometer handler.
extern Application *app;
