// From the touch-up on the next-page button to the first painted frame of the page turn, for
// fit-screen pages (1600 x 2400 JPEG shown at 320 x 480), beside the decoding of the same pages
// alone. The turn must cost the decoding and little more: the transition grabs the old page
// once and the new page is drawn at the size it was decoded to.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <memory>

#include "host_paths.h"
#include "image_view.h"
#include "page_decoder.h"
#include "page_images.h"
#include "pref_data.h"
#include "ui_hardware.h"
#include "ui_image_view.h"
#include "ui_transition_view.h"
#include "zip_builder.h"

namespace {

constexpr int kPages = 12;
const char kBook[] = "/var/mobile/Media/Comic/pages.zip";

// One book for the whole run, its pages numbered so that each decodes to its own pixels.
const QTemporaryDir &Library() {
    static QTemporaryDir dir;
    static const bool written = [] {
        SetHostRoots(dir.filePath("comics"), dir.filePath("state"));
        ZipBuilder zip;
        for (int i = 0; i < kPages; ++i) {
            const QByteArray page =
                EncodeImage(DrawPage(QSize(1600, 2400), i + 1, PageLook::Textured), "jpeg", 85);
            zip.add(QByteArray::number(100 + i) + ".jpg", page);
        }
        return zip.write(HostPath(kBook));
    }();
    (void)written;
    return dir;
}

// Notes the first paint of a widget.
class PaintWatch : public QObject {
public:
    bool painted = false;

protected:
    bool eventFilter(QObject *, QEvent *event) override {
        if (event->type() == QEvent::Paint) painted = true;
        return false;
    }
};

void Release(QWidget *widget, QEvent::Type type) {
    const QPointF at(300, 470);  // the next-page button
    QMouseEvent event(type, at, widget->mapToGlobal(at), Qt::LeftButton,
                      type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &event);
}

void OpenAtFirstPage(ImageView &view) {
    view.setFile(kBook);
    view.reloadFile();
    view.fitImage();
}

void BM_DecodeOnly(benchmark::State &state) {
    Library();
    unzFile zip = OpenBookArchive(kBook);
    const std::vector<BookPage> pages = ReadPageList(zip);
    PageDecodeState decode;
    int next = 0;
    for (auto _ : state) {
        PageImage image;
        DecodeBookPage(zip, pages[next++ % kPages], 1, true, decode, image);
        benchmark::DoNotOptimize(image.image.constBits());
    }
    unzClose(zip);
}
BENCHMARK(BM_DecodeOnly)->Unit(benchmark::kMillisecond);

void BM_TouchUpToFirstFrame(benchmark::State &state) {
    Library();
    InitPrefs();
    UIHardware::_setStatusBarHeight(0.0f);
    ImageView view(CGRectMake(0, 0, 320, 480));
    view.show();
    OpenAtFirstPage(view);
    QCoreApplication::processEvents();
    PaintWatch watch;
    view.scroller1()->imageView()->installEventFilter(&watch);
    view.scroller2()->imageView()->installEventFilter(&watch);
    for (auto _ : state) {
        if (view.currentPosition() + 1 >= uint32_t(kPages)) OpenAtFirstPage(view);
        ScrollImage *shown = view.currentScroller();
        Release(shown, QEvent::MouseButtonPress);
        watch.painted = false;
        QElapsedTimer clock;
        clock.start();
        Release(shown, QEvent::MouseButtonRelease);
        while (!watch.painted) QCoreApplication::processEvents();
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
        // The rest of the slide is not part of the measure.
        while (view.transitionView()->isAnimating()) QCoreApplication::processEvents();
    }
}
BENCHMARK(BM_TouchUpToFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char **argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
