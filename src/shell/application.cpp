#include "application.h"

#include <QFileDialog>
#include <QWindow>
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "accelerometer.h"
#include "book_directions.h"
#include "book_formats.h"
#include "comics_choice.h"
#include "desktop_motion.h"
#include "file_manager.h"
#include "host_paths.h"
#include "localization.h"
#include "navigation_globals.h"
#include "page_counts.h"
#include "page_data.h"
#include "page_number_overlay.h"
#include "page_thumbnails.h"
#include "path_bytes.h"
#include "pref_data.h"
#include "reader_settings.h"
#include "reduced_motion.h"
#include "state_file.h"
#include "termination_signals.h"
#include "ui_hardware.h"
#include "viewing_state.h"

Application *app = nullptr;

namespace {
constexpr float kBarHeight = 48.0f;
constexpr float kSheetRowHeight = 44.0f;  // a sheet's button and the space above it
constexpr float kSheetHeight = 240.0f;

// The frames of the screens, from the screen's content rectangle, which follows the window: a
// full screen, the bar across its top, the list below the bar in its own coordinates, and the
// area that shows the lists.
CGRect screenFrame() {
    const CGSize content = UIHardware::fullScreenApplicationContentRect().size;
    return CGRectMake(0, 0, content.width, content.height);
}
CGRect barFrame() {
    return CGRectMake(0, 0, screenFrame().size.width, kBarHeight);
}
CGRect listFrame() {
    const CGSize screen = screenFrame().size;
    return CGRectMake(0, 0, screen.width, screen.height - kBarHeight);
}
CGRect listAreaFrame() {
    CGRect area = listFrame();
    area.origin.y = kBarHeight;
    return area;
}
// A sheet of `height` rises from the bottom of the whole screen, across its width.
CGRect sheetFrame(float height) {
    const CGSize screen = UIHardware::screenSize();
    return CGRectMake(0, screen.height - height, screen.width, height);
}
}  // namespace

Application::Application() = default;

// Deleting the window deletes the whole tree of screens, which the window holds.
Application::~Application() = default;

void Application::applicationDidFinishLaunching() {
    RemoveTemporaryLeftovers();
    LoadPref();
    LoadReaderSettings();
    LoadBookDirections();
    LoadPage();
    LoadOpened();
    if (TerminationRequested()) return;
    app = this;
    if (prefData.hideStatusBar == 1) UIHardware::_setStatusBarHeight(0.0f);

    m_window = std::make_unique<UIWindow>();
    if (m_scaling.followsWindow) {
        new WindowScaleFollower(m_window.get());
    } else {
        // At a fixed scale the window holds at least the phone's screen.
        m_window->setMinimumSize(int(kPhoneScreen.width), int(kPhoneScreen.height));
    }
    m_pageCounts = new PageCounts(this);

    _mainview = new UIView(screenFrame());
    buildNavigationBar();
    _transition = new UITransitionView(screenFrame());
    _tabletransition = new UITransitionView(listAreaFrame());
    _browser = makeFileBrowser();
    _currentBrowser = _browser;
    _browser2 = makeFileBrowser();
    _zbrowser = new ZipFileBrowser(listFrame(), _tabletransition);
    _zbrowser->setPath(QString::fromUtf8(kComicsFolder));
    _zbrowser->setDelegate(this);
    _zbrowser->setThumbnails(
        new PageThumbnails(ThumbnailCache::defaultDirectory(), kThumbnailCacheBytes, this));
    _zbrowser->hide();
    _imageview = new ImageView(screenFrame(), _transition);
    _imageview->setImageDelegate(this);
    _imageview->hide();
    new PageNumberOverlay(_imageview);

    m_window->setContentView(_transition);
    _transition->transitionToView(0, _mainview);
    _mainview->addSubview(_navbar);
    _mainview->addSubview(_tabletransition);
    _tabletransition->transitionToView(0, _browser);

    _prefsview = new PrefsView(screenFrame(), _transition);
    _prefsview->setDelegate(this);
    _prefsview->hide();

    SetGravityReceiver([this](float gx, float gy, float gz) { gravityGyGz(gx, gy, gz); });
    initialize(30);
    connect(UIHardware::instance(), &UIHardware::orientationChanged, this,
            [this] { deviceOrientationChanged(); });
    connect(UIHardware::instance(), &UIHardware::screenSizeChanged, this,
            [this] { layoutScreens(); });
    connect(m_window.get(), &UIWindow::pixelRatioChanged, this, [this] {
        _imageview->refitToScreen();
        _zbrowser->remakePictures();
    });
    if (m_scaling.fullScreen) {
        m_window->showFullScreenFilled();
    } else {
        m_window->show();
    }
    // Its answers come while the first book is chosen.
    auto *motion = new DesktopMotion(QDBusConnection::sessionBus(), this);
    connect(motion, &DesktopMotion::reducesMotionChanged, this, &SetDesktopReducesMotion);
    m_screenAwake = new ScreenSaverInhibitor(QDBusConnection::sessionBus(),
                                             QStringLiteral("Reading a book"), this);
    connect(m_window->windowHandle(), &QWindow::visibilityChanged, this,
            [this] { updateScreenAwake(); });
    deviceOrientationChanged();
    showStartupSheet();
}

void Application::layoutScreens() {
    _mainview->setFrame(screenFrame());
    _navbar->setFrame(barFrame());
    _tabletransition->setFrame(listAreaFrame());
    for (UIView *list : std::initializer_list<UIView *>{_browser, _browser2, _zbrowser}) {
        list->setFrame(listFrame());
    }
    _imageview->setFrame(screenFrame());
    _prefsview->setFrame(screenFrame());
}

void Application::buildNavigationBar() {
    _navbar = new ExNavBar(barFrame());
    _navbar->setDelegate(this);
    _navbar->hideButtons();
    _navbar->setPopDelegate(this);
    _navbar->showLeftButtonWithStyleRightButtonWithStyle(QString(), 2, Localized("Action"), 0);
    _navbar->pushNavigationItem(new UINavigationItem(Localized("Select file")));
}

FileBrowser *Application::makeFileBrowser() {
    auto *browser = new FileBrowser(listFrame(), _tabletransition);
    // Books by their extensions, and folders (no extension).
    browser->setExtensions(BookExtensions() + QStringList{QString("")});
    browser->setPath(QString::fromUtf8(kComicsFolder));
    browser->setDelegate(this);
    browser->setPageCounts(m_pageCounts);
    browser->hide();
    return browser;
}

void Application::showStartupSheet() {
    if (!NSFileManager::defaultManager()->fileExistsAtPath(QString::fromUtf8(kComicsFolder))) {
        offerComicsFolder();
        return;
    }
    m_startupSheet =
        showSheet(kActionSheetId, QStringLiteral("Zizarir v0.3m (base Folivo0.7)"),
                  Localized("Select action"),
                  {{Localized("Start with saved position last"), [this] { openLastBook(); }},
                   {Localized("Settings"), [this] { showSettings(); }},
                   {Localized("Cancel"), {}}},
                  _currentBrowser);
    tmpAlertDispId = 1;
}

void Application::offerComicsFolder() {
    m_startupSheet =
        showSheet(kComicsFolderSheetId, HostPathForDisplay(QString::fromUtf8(kComicsRoot)),
                  Localized("Select action"),
                  {{Localized("Create folder"), [this] { createComicsFolder(); }},
                   {Localized("Choose folder…"), [this] { chooseComicsFolder(); }},
                   {Localized("Cancel"), {}}},
                  _currentBrowser, Qt::ElideLeft);
    tmpAlertDispId = 1;
}

// Parents too: a comics folder named on a drive may lie several missing folders deep.
void Application::createComicsFolder() {
    const QByteArray folder = HostPathBytes(QString::fromUtf8(kComicsFolder));
    if (const int error = MakeHostFolders(folder)) {
        std::fprintf(stderr, "zizarir: %s: cannot be created: %s\n",
                     EscapedBytes(folder).constData(), std::strerror(error));
        offerComicsFolder();
        return;
    }
    showComicsFolder();
}

void Application::chooseComicsFolder() {
    const QString chosen = QFileDialog::getExistingDirectory(
        m_window.get(), Localized("Choose folder…"), QDir::homePath());
    if (chosen.isEmpty()) {
        offerComicsFolder();
        return;
    }
    // The dialog answers in Qt's file name encoding; the roots keep a name's bytes.
    const QString folder = PathFromBytes(QFile::encodeName(chosen));
    SetHostComicsDirectory(folder);
    SaveChosenComicsFolder(folder);
    // The books found get their unread entries, as at start-up; nothing is pruned before a
    // start finds this folder whole.
    FindFileRecursively(QString::fromUtf8(kComicsFolder));
    showComicsFolder();
}

void Application::showComicsFolder() {
    _currentBrowser->setPath(QString::fromUtf8(kComicsFolder));
}

UIAlertSheet *Application::showSheet(SheetId id, const QString &title, const QString &body,
                                     std::vector<SheetButton> buttons, UIView *above,
                                     Qt::TextElideMode titleElision) {
    // Past four buttons and rows the sheet rises by one button's room for each, so that none is
    // squeezed and the buttons keep their places.
    const float extra = kSheetRowHeight * float(std::max(0, int(buttons.size()) - 4));
    auto *sheet = new UIAlertSheet(sheetFrame(kSheetHeight + extra));
    sheet->setTitleElideMode(titleElision);
    sheet->setTitle(title);
    sheet->setBodyText(body);
    m_sheetActions.clear();
    for (SheetButton &button : buttons) {
        if (button.isRow) {
            sheet->addRowWithTitle(button.title);
        } else {
            sheet->addButtonWithTitle(button.title);
        }
        m_sheetActions.push_back(std::move(button.action));
    }
    sheet->setDelegate(this);
    sheet->presentSheetFromAboveView(above);
    tmpAlertSheetId = id;
    return sheet;
}

void Application::applicationWillSuspend() {
    SavePage();
    SaveOpened();
}

void Application::gravityGyGz(float gx, float gy, float gz) {
    _imageview->gravityGyGz(gx, gy, gz);
}

void Application::deviceOrientationChanged() {
    int orientation = UIHardware::deviceOrientation(true);
    // A rotation chosen in the settings wins over the device's own; 0 follows the device. This
    // runs again when the settings close, which puts a new choice into effect.
    if (prefData.rotationMode != 0) orientation = prefData.rotationMode;
    _imageview->setOrientation(orientation);
}
