#include <QApplication>
#include <QDir>
#include <QFileInfo>

#include "application.h"
#include "desktop_keys.h"
#include "device_sources.h"
#include "host_paths.h"
#include "launch_options.h"
#include "localization.h"
#include "suspension_watcher.h"
#include "termination_signals.h"
#include "window_scale.h"

int main(int argc, char **argv) {
    CatchTerminationSignals();
    ApplyWindowScale(argc, argv);
    QApplication qtApplication(argc, argv);
    RelaunchAtFittingScale(argc, argv);
    QApplication::setApplicationName("zizarir");
    QApplication::setApplicationVersion("0.3");
    int exitCode = 0;
    const auto options = ParseLaunchOptions(QApplication::arguments(), &exitCode);
    if (!options) return exitCode;

    SetHostRoots(options->comicsDirectory, options->stateDirectory);
    // The settings folder's parent always exists on the device; make it exist here too.
    QDir().mkpath(QFileInfo(options->stateDirectory).absolutePath());
    InstallTranslations();

    Application application;
    ConfigureDeviceSources(*options);
    application.applicationDidFinishLaunching();
    // Asked to end during the start-up scan: nothing was shown, and nothing is written.
    if (!application.window()) return 0;
    SuspensionWatcher suspension(application.window(), [&] { application.applicationWillSuspend(); });
    DesktopKeys keys(application.imageView());
    qtApplication.installEventFilter(&keys);
    return qtApplication.exec();
}
