/*
 * Runs the program in one of three ways: answer the command line and exit, write a book's panels
 * to standard output without a window, or show the reader and enter the event loop. The command
 * line is parsed and the window scale applied before the QApplication exists; translations, fonts
 * and the Application follow it.
 */
#include <QApplication>
#include <cstdio>

#include "application.h"
#include "desktop_keys.h"
#include "device_sources.h"
#include "heap_release.h"
#include "launch_options.h"
#include "localization.h"
#include "panel_listing.h"
#include "suspension_watcher.h"
#include "termination_signals.h"
#include "ui_font.h"
#include "window_scale.h"

int main(int argc, char **argv) {
    CatchTerminationSignals();
    ReturnLargeBlocksToSystem();
    QApplication::setApplicationName("zizarir");
    // Help, version and faults in the command line are answered before any window.
    const QList<QByteArray> arguments = ArgumentBytes(argc, argv);
    const LaunchRequest request = ParseLaunchOptions(arguments);
    if (!request.options) {
        std::fputs(request.text.constData(), request.exitCode == 0 ? stdout : stderr);
        return request.exitCode;
    }
    // Text that accompanies usable options goes to stderr, which leaves stdout to the panel
    // listing.
    std::fputs(request.text.constData(), stderr);
    const LaunchOptions &options = *request.options;
    if (!options.panelsBook.isEmpty()) {
        const QCoreApplication core(argc, argv);  // finds the image format plugins
        const ReadingDirection direction = options.panelsLeftToRight
                                               ? ReadingDirection::LeftToRight
                                               : ReadingDirection::RightToLeft;
        if (WriteBookPanels(options.panelsBook, direction, stdout)) return 0;
        std::fprintf(stderr, "zizarir: %s: not a book\n", options.panelsBook.constData());
        return 2;
    }

    // Ahead of the QApplication, since Qt takes up its scaling settings while that object is
    // built.
    ApplyWindowScale(options);
    QApplication qtApplication(argc, argv);
    const WindowScaling scaling = SettleWindowPlacement(options);
    InstallTranslations();
    InstallInterfaceFonts();

    // Declared after qtApplication and so destroyed before it, as widgets must be; the watcher and
    // the key filter below go earlier still, while the window they were given exists.
    Application application;
    application.setWindowScaling(scaling);
    ConfigureDeviceSources(options);
    application.applicationDidFinishLaunching();
    // Asked to end during the start-up scan: nothing was shown, and nothing is written.
    if (!application.window()) return 0;
    if (!options.book.isEmpty()) application.openBookFromLaunch(options.book);
    SuspensionWatcher suspension(application.window(),
                                 [&] { application.applicationWillSuspend(); });
    DesktopKeys keys(application.imageView());
    // On the application object, the filter sees events before the widgets they are meant for.
    qtApplication.installEventFilter(&keys);
    return qtApplication.exec();
}
