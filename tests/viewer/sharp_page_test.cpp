// On a screen of two device pixels per point, a page is drawn from a bitmap of the pixels it
// covers: fitted, and once a pinch comes to rest at another zoom, when the page is decoded again
// on a worker, as after a rotation comes to rest. What a user sees keeps its size and place; a
// decode again that arrives for a page or a zoom no longer shown is dropped.

#include <QtGui/private/qhighdpiscaling_p.h>

#include <QApplication>
#include <QBuffer>
#include <QImageReader>
#include <QPainter>
#include <QScreen>
#include <QtTest>

#include "gs_event.h"
#include "host_paths.h"
#include "image_view.h"
#include "margin_pages.h"
#include "page_images.h"
#include "pref_data.h"
#include "reader_settings.h"
#include "viewer_on_screen.h"
#include "viewing_state.h"
#include "zip_builder.h"

namespace {

const char kBook[] = "/var/mobile/Media/Comic/book.zip";
constexpr qreal kRatio = 2.0;
const QSize kPageSize(1600, 2400);  // fitted to 320 x 480 points at zoom 1

// A page with a grid of fine lines, which a bitmap enlarged from fewer pixels blurs; encoded
// once per format.
const QByteArray &LinedPage(const QByteArray &format) {
    static QHash<QByteArray, QByteArray> pages;
    if (!pages.contains(format)) {
        QImage image = DrawPage(kPageSize, 1);
        QPainter painter(&image);
        painter.setPen(QPen(Qt::black, 1));
        for (int x = 0; x < image.width(); x += 8) painter.drawLine(x, 0, x, image.height());
        for (int y = 0; y < image.height(); y += 8) painter.drawLine(0, y, image.width(), y);
        painter.end();
        pages.insert(format, EncodeImage(image, format.constData(), 80));
    }
    return pages[format];
}

// The mean difference per colour channel of two images of the same size, 0 to 255.
double MeanDifference(const QImage &a, const QImage &b) {
    const QImage x = a.convertToFormat(QImage::Format_RGB32);
    const QImage y = b.convertToFormat(QImage::Format_RGB32);
    double sum = 0;
    for (int row = 0; row < x.height(); ++row) {
        const auto *p = reinterpret_cast<const QRgb *>(x.constScanLine(row));
        const auto *q = reinterpret_cast<const QRgb *>(y.constScanLine(row));
        for (int column = 0; column < x.width(); ++column) {
            sum += std::abs(qRed(p[column]) - qRed(q[column])) +
                   std::abs(qGreen(p[column]) - qGreen(q[column])) +
                   std::abs(qBlue(p[column]) - qBlue(q[column]));
        }
    }
    return sum / (3.0 * x.width() * x.height());
}

}  // namespace

class SharpPageTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void drawnPixelsMatchADirectDecode_data();
    void drawnPixelsMatchADirectDecode();
    void zoomBackToFitReturnsToTheFittedBitmap();
    void zoomChangedAgainDecodesForTheLastZoom();
    void resultNoLongerFittingIsDropped_data();
    void resultNoLongerFittingIsDropped();
    void rotationAtRestDecodesForTheZoomShown();
    void denserScreenDecodesForItsPixels();
    void aCroppedPageKeepsItsPartDecodedAgain();

private:
    void open(const QByteArray &format);
    void pinch(float from, float to);
    QSize bitmapSize() const { return CurrentScroller(m_view)->image().imageRef().size(); }

    QTemporaryDir *m_dir = nullptr;
    ImageView *m_view = nullptr;
    ViewerDelegate m_delegate;
    QByteArray m_page;
};

void SharpPageTest::init() {
    m_dir = new QTemporaryDir;
    QVERIFY(m_dir->isValid());
    m_view = ShowFreshViewer(*m_dir, &m_delegate);
    QVERIFY(m_view);
    prefData.fitScreen = 1;
    prefData.keepScale = 0;
    QCOMPARE(m_view->devicePixelRatioF(), kRatio);
}

void SharpPageTest::cleanup() {
    delete m_view;
    delete m_dir;
    IsViewingComic = 0;
    readerSettings = ReaderSettings();
}

// A book of two lined pages in `format`, open at its first page, fitted.
void SharpPageTest::open(const QByteArray &format) {
    m_page = LinedPage(format);
    ZipBuilder zip;
    zip.add("1.page", m_page);
    zip.add("2.page", m_page);
    QVERIFY(zip.write(HostPath(kBook)));
    QVERIFY(OpenBook(m_view, kBook, 0));
    IsViewingComic = 1;
}

// Two fingers `from` points apart move to `to` points and lift: 0.004 of zoom per point.
void SharpPageTest::pinch(float from, float to) {
    ScrollImage *scroller = CurrentScroller(m_view);
    scroller->mouseDown(GSEventFeed::twoFingers({160, 240}, from));
    scroller->mouseDragged(GSEventFeed::twoFingers({160, 240}, to));
    scroller->mouseUp(GSEventFeed::twoFingers({160, 240}, to));
}

void SharpPageTest::drawnPixelsMatchADirectDecode_data() {
    QTest::addColumn<QByteArray>("format");
    QTest::addColumn<float>("spread");
    QTest::addColumn<QSize>("bitmap");
    QTest::newRow("fit jpeg") << QByteArray("jpeg") << 0.0f << QSize(640, 960);
    QTest::newRow("fit webp") << QByteArray("webp") << 0.0f << QSize(640, 960);
    QTest::newRow("zoom 2 jpeg") << QByteArray("jpeg") << 350.0f << QSize(1280, 1920);
    QTest::newRow("zoom 2 webp") << QByteArray("webp") << 350.0f << QSize(1280, 1920);
}

void SharpPageTest::drawnPixelsMatchADirectDecode() {
    QFETCH(QByteArray, format);
    QFETCH(float, spread);
    QFETCH(QSize, bitmap);
    open(format);
    ScrollImage *scroller = CurrentScroller(m_view);
    if (spread > 0.0f) {
        pinch(100, spread);
        const CGSize content = scroller->contentSize();
        const float zoom = scroller->getPercent();
        const CGPoint offset = scroller->offset();
        QTRY_COMPARE(bitmapSize(), bitmap);
        // Only the sharpness changed.
        QCOMPARE(scroller->contentSize(), content);
        QCOMPARE(scroller->getPercent(), zoom);
        QCOMPARE(scroller->offset(), offset);
        QCOMPARE(scroller->image().size(), CGSizeMake(320, 480));
    }
    QCOMPARE(bitmapSize(), bitmap);
    if (spread > 0.0f) scroller->setOffset({100, 150});
    const QPoint origin = spread > 0.0f ? QPoint(200, 300) : QPoint(0, 0);
    // Away from the scroll indicators at the right and bottom edges.
    const QImage drawn = m_view->grab().toImage().copy(0, 0, 600, 920);
    // The reference is Qt's reader asked for the bitmap's size. It decodes a JPEG at the DCT
    // scale that covers the size and, decoding it whole, scales with an area filter where the
    // viewer scales smoothly: the fine lines then differ by about 7 on average. A page enlarged
    // from its fitted bitmap instead differs by about 45.
    QBuffer buffer(&m_page);
    QImageReader reader(&buffer);
    reader.setScaledSize(bitmap);
    const QImage direct = reader.read().copy(QRect(origin, drawn.size()));
    const double difference = MeanDifference(drawn, direct);
    QVERIFY2(difference < 10.0, qPrintable(QString::number(difference)));
}

void SharpPageTest::zoomBackToFitReturnsToTheFittedBitmap() {
    open("jpeg");
    pinch(100, 350);
    QTRY_COMPARE(bitmapSize(), QSize(1280, 1920));
    pinch(350, 50);  // past the fit zoom, which holds
    QCOMPARE(CurrentScroller(m_view)->getPercent(), 1.0f);
    QTRY_COMPARE(bitmapSize(), QSize(640, 960));
}

void SharpPageTest::zoomChangedAgainDecodesForTheLastZoom() {
    open("jpeg");
    pinch(100, 350);
    QVERIFY(Sharpener(m_view).isBusy());
    const PreparedFor first = SharpFor(m_view);
    pinch(350, 300);  // to 1.8 while the decode for 2 runs
    QCOMPARE(CurrentScroller(m_view)->getPercent(), 1.8f);
    QTRY_COMPARE(bitmapSize(), QSize(1152, 1728));
    QVERIFY(!Sharpener(m_view).holdsPage(first));
    QVERIFY(!Sharpener(m_view).isBusy());
}

void SharpPageTest::resultNoLongerFittingIsDropped_data() {
    QTest::addColumn<QString>("change");
    QTest::newRow("page turned") << "turn";
    QTest::newRow("book left") << "leave";
}

void SharpPageTest::resultNoLongerFittingIsDropped() {
    QFETCH(QString, change);
    open("jpeg");
    pinch(100, 350);
    QVERIFY(Sharpener(m_view).isBusy());
    const PreparedFor stale = SharpFor(m_view);
    // Nothing reaches the event loop in between, so the decode cannot have been shown yet.
    if (change == "turn") {
        m_view->scrollImageFileNext(nullptr, nullptr);
        QCOMPARE(BookOf(m_view).currentPosition(), 1u);
    } else {
        m_view->dofileEnd();
    }
    const QImage shown = CurrentScroller(m_view)->image().imageRef();
    QTRY_VERIFY(!Sharpener(m_view).isBusy());
    QVERIFY(!Sharpener(m_view).holdsPage(stale));
    QVERIFY(!Sharpener(m_view).holdsAnything());
    QCOMPARE(CurrentScroller(m_view)->image().imageRef(), shown);
    QCOMPARE(bitmapSize(), QSize(640, 960));
}

// The page keeps the size in points it was fitted to upright until the next turn; once the
// rotation rests, its pixels are decoded again for the zoom it is shown at in landscape.
void SharpPageTest::rotationAtRestDecodesForTheZoomShown() {
    open("jpeg");
    pinch(100, 350);
    const PreparedFor stale = SharpFor(m_view);
    m_view->setOrientation(3);
    ScrollImage *scroller = CurrentScroller(m_view);
    QTRY_COMPARE(scroller->getPercent(), 1.5f);  // fitted to the width of the turned screen
    QTRY_COMPARE(bitmapSize(), QSize(960, 1440));
    QTRY_VERIFY(!Sharpener(m_view).isBusy());
    QVERIFY(!Sharpener(m_view).holdsPage(stale));
    QCOMPARE(scroller->image().size(), CGSizeMake(320, 480));
    // Against the whole page scaled smoothly to the bitmap's size; the bitmap fitted upright and
    // enlarged, as shown before the rotation rests, differs by about 30.
    const QImage whole = QImage::fromData(m_page).scaled(bitmapSize(), Qt::IgnoreAspectRatio,
                                                         Qt::SmoothTransformation);
    const double difference = MeanDifference(scroller->image().imageRef(), whole);
    QVERIFY2(difference < 10.0, qPrintable(QString::number(difference)));
}

// On a screen of three device pixels per point, the page zoomed in is fitted again, as after a
// resize, and decoded again for the pixels it covers there; the pages ahead are prepared anew.
void SharpPageTest::denserScreenDecodesForItsPixels() {
    open("jpeg");
    pinch(100, 350);
    QTRY_COMPARE(bitmapSize(), QSize(1280, 1920));
    QTRY_VERIFY(!Sharpener(m_view).isBusy());
    QScreen *screen = m_view->screen();
    QHighDpiScaling::setScreenFactor(screen, 1.5);
    m_view->refitToScreen();
    ScrollImage *scroller = CurrentScroller(m_view);
    QCOMPARE(scroller->getPercent(), 1.0f);
    QCOMPARE(scroller->image().size(), CGSizeMake(320, 480));
    QTRY_COMPARE(bitmapSize(), QSize(960, 1440));
    m_view->scrollImageFileNext(nullptr, nullptr);
    QTRY_COMPARE(bitmapSize(), QSize(960, 1440));
    QHighDpiScaling::setScreenFactor(screen, 1.0);
}

// With margins cropped, the part of the page shown is decoded again for a zoom at rest: its
// pixels sharper, the part the same (the frame of its art along the bitmap's edges), so that
// what the user sees keeps its size and place.
void SharpPageTest::aCroppedPageKeepsItsPartDecodedAgain() {
    readerSettings.cropMargins = true;
    ZipBuilder zip;
    zip.add("1.jpg", EncodeImage(DrawPageOnPaper(kPageSize, 1), "jpeg", 90));
    QVERIFY(zip.write(HostPath(kBook)));
    QVERIFY(OpenBook(m_view, kBook, 0));
    IsViewingComic = 1;
    ScrollImage *scroller = CurrentScroller(m_view);
    // The art's frame runs along the bitmap's left and top edges: no paper kept.
    auto frameAtEdges = [&] {
        const QImage &bitmap = scroller->image().imageRef();
        return qGray(bitmap.pixel(4, bitmap.height() / 2)) < 80 &&
               qGray(bitmap.pixel(bitmap.width() / 2, 4)) < 80;
    };
    QCOMPARE(scroller->image().size(), CGSizeMake(320, 480));
    QCOMPARE(bitmapSize(), QSize(640, 960));
    QVERIFY(frameAtEdges());
    pinch(100, 350);
    QTRY_COMPARE(bitmapSize(), QSize(1280, 1920));
    QCOMPARE(scroller->image().size(), CGSizeMake(320, 480));
    QVERIFY(frameAtEdges());
}

int main(int argc, char **argv) {
    qputenv("QT_SCALE_FACTOR", QByteArray::number(kRatio));
    QApplication app(argc, argv);
    SharpPageTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "sharp_page_test.moc"
