// Page keys that come faster than pages: key presses queued in the window system together, as a
// held key or quick taps deliver them, store what the same keys store one at a time (Page.dat
// byte for byte, across pages that are no image and past either end of the book), while only
// the page that stays on screen is decoded.

#include <qpa/qwindowsysteminterface.h>

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <cstring>

#include "desktop_keys.h"
#include "host_paths.h"
#include "image_view.h"
#include "page_data.h"
#include "page_decoder.h"
#include "page_images.h"
#include "pref_data.h"
#include "state_file.h"
#include "viewer_on_screen.h"
#include "viewing_state.h"
#include "zip_builder.h"

namespace {

const char kBook[] = "/var/mobile/Media/Comic/book.zip";

// Pages 0 to 5; page 2 is a text file.
bool WriteBook() {
    ZipBuilder zip;
    for (int i = 0; i < 6; ++i) {
        const QByteArray name = QByteArray::number(10 + i) + ".png";
        zip.add(name,
                i == 2 ? QByteArray("not a picture\n") : MakePage({100 + 10 * i, 150}, i, "png"));
    }
    return zip.write(HostPath(kBook));
}

}  // namespace

class PageBurstTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void burstStoresWhatSingleKeysStore_data();
    void burstStoresWhatSingleKeysStore();

private:
    // Shows the book at `page`, with the page ahead ready, as a reader who rested on it.
    void open(int page);
    // A press and release of `key` as the window system hands them over: at once, or queued.
    template <typename Delivery>
    void sendKey(Qt::Key key);
    void waitForRest();
    QByteArray savedPageFile() const;

    QTemporaryDir *m_dir = nullptr;
    ImageView *m_view = nullptr;
    DesktopKeys *m_keys = nullptr;
    ViewerDelegate m_delegate;
};

void PageBurstTest::init() {
    m_dir = new QTemporaryDir;
    QVERIFY(m_dir->isValid());
    SetHostRoots(m_dir->filePath("comics"), m_dir->filePath("state"));
    QVERIFY(WriteBook());
}

void PageBurstTest::cleanup() {
    delete m_keys;
    delete m_view;
    delete m_dir;
    m_keys = nullptr;
    m_view = nullptr;
    IsViewingComic = 0;
}

void PageBurstTest::open(int page) {
    delete m_keys;
    delete m_view;
    std::memset(tmpFile, 0, sizeof tmpFile);
    m_view = ShowFreshViewer(*m_dir, &m_delegate);
    QVERIFY(m_view);
    prefData.fitScreen = 0;
    m_keys = new DesktopKeys(m_view);
    qApp->installEventFilter(m_keys);
    QVERIFY(OpenBook(m_view, kBook, page));
    IsViewingComic = 1;
    waitForRest();
}

template <typename Delivery>
void PageBurstTest::sendKey(Qt::Key key) {
    QWindow *window = m_view->windowHandle();
    QWindowSystemInterface::handleKeyEvent<Delivery>(window, QEvent::KeyPress, key, Qt::NoModifier);
    QWindowSystemInterface::handleKeyEvent<Delivery>(window, QEvent::KeyRelease, key,
                                                     Qt::NoModifier);
}

// Every key delivered, every turn carried out, and the page ahead (if any) prepared.
void PageBurstTest::waitForRest() {
    QTRY_VERIFY(QWindowSystemInterface::windowSystemEventsQueued() == 0);
    QCoreApplication::processEvents();  // the turns that waited, then the request for the page
                                        // ahead
    QCoreApplication::processEvents();
    QTRY_VERIFY(!BookOf(m_view).isPreparing());
}

QByteArray PageBurstTest::savedPageFile() const {
    SavePage();
    QFile file(HostPath(kPageFile));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void PageBurstTest::burstStoresWhatSingleKeysStore_data() {
    QTest::addColumn<int>("start");
    QTest::addColumn<QString>("keys");  // R: next page, L: previous page
    QTest::addColumn<int>("stays");     // the page on screen after them; -1: the viewer was left
    // Decodes by the burst: the page that stays unless it was ready ahead of the burst, and the
    // pages on either side of it that no scroller holds.
    QTest::addColumn<int>("decodes");
    QTest::newRow("forwards_across_a_page_that_is_no_image") << 0 << "RRRR" << 5 << 2;
    QTest::newRow("forwards_past_the_end") << 1 << "RRRRRRRR" << -1 << 0;
    QTest::newRow("back_and_forth_to_the_page_ready_ahead") << 1 << "RRLRLLR" << 3 << 1;
    QTest::newRow("backwards_across_a_page_that_is_no_image") << 5 << "LLL" << 1 << 3;
    QTest::newRow("backwards_before_the_first_page") << 3 << "LLLL" << -1 << 0;
}

void PageBurstTest::burstStoresWhatSingleKeysStore() {
    QFETCH(int, start);
    QFETCH(QString, keys);
    QFETCH(int, stays);
    QFETCH(int, decodes);
    auto keyOf = [](QChar c) { return c == 'R' ? Qt::Key_Right : Qt::Key_Left; };

    open(start);
    for (QChar c : keys) {
        sendKey<QWindowSystemInterface::SynchronousDelivery>(keyOf(c));
        waitForRest();
    }
    const QByteArray oneAtATime = savedPageFile();
    QCOMPARE(IsViewingComic != 0, stays >= 0);
    if (stays >= 0) QCOMPARE(BookOf(m_view).currentPosition(), uint32_t(stays));

    open(start);
    const long long decodedBefore = DecodedPageCount();
    for (QChar c : keys) sendKey<QWindowSystemInterface::AsynchronousDelivery>(keyOf(c));
    waitForRest();
    QCOMPARE(savedPageFile(), oneAtATime);
    QCOMPARE(DecodedPageCount() - decodedBefore, decodes);
    QCOMPARE(IsViewingComic != 0, stays >= 0);
    if (stays < 0) return;
    QCOMPARE(BookOf(m_view).currentPosition(), uint32_t(stays));
    QCOMPARE(CurrentScroller(m_view)->image().size().width, float(100 + 10 * stays));
}

QTEST_MAIN(PageBurstTest)
#include "page_burst_test.moc"
