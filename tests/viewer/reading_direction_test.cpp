// Books read left to right and right to left: every way of turning a page, judged by the page
// that shows, the side it slides in from and the bytes of Page.dat; and the corner a page
// starts at.

#include <QPointingDevice>
#include <QtTest>

#include "book_directions.h"
#include "host_paths.h"
#include "image_view.h"
#include "page_data.h"
#include "page_images.h"
#include "pref_data.h"
#include "reader_settings.h"
#include "tilt_detector.h"
#include "ui_transition_view.h"
#include "viewer_on_screen.h"
#include "viewing_state.h"
#include "zip_builder.h"

namespace {

const char kBookPath[] = "/var/mobile/Media/Comic/book.zip";

enum class Way {
    SwipeFromLeft,
    SwipeFromRight,
    BottomRight,
    BottomLeft,
    TiltRight,
    TiltLeft,
    NextKey,
    PreviousKey
};

QByteArray LittleEndian(int32_t value) {
    QByteArray bytes(4, '\0');
    for (int i = 0; i < 4; ++i) bytes[i] = char((uint32_t(value) >> (8 * i)) & 0xff);
    return bytes;
}

}  // namespace

Q_DECLARE_METATYPE(Way)

class ReadingDirectionTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void everyWayOfTurning_data();
    void everyWayOfTurning();
    void startCorner_data();
    void startCorner();

private:
    void openBook(const QList<QSize> &pages, int page);
    void turnBy(Way way);

    QTemporaryDir *m_dir = nullptr;
    ImageView *m_view = nullptr;
    ViewerDelegate m_delegate;
};

void ReadingDirectionTest::init() {
    m_dir = new QTemporaryDir;
    QVERIFY(m_dir->isValid());
    m_delegate = ViewerDelegate();
    m_view = ShowFreshViewer(*m_dir, &m_delegate);
    QVERIFY(m_view);
    prefData.fitScreen = 0;  // pages keep their own sizes
}

void ReadingDirectionTest::cleanup() {
    delete m_view;
    delete m_dir;
    IsViewingComic = 0;
}

void ReadingDirectionTest::openBook(const QList<QSize> &pages, int page) {
    ZipBuilder zip;
    for (int i = 0; i < pages.size(); ++i)
        zip.add(QByteArray::number(i) + ".png", MakePage(pages[i], i, "png"));
    QVERIFY(zip.write(HostPath(kBookPath)));
    QVERIFY(OpenBook(m_view, kBookPath, page));
    IsViewingComic = 1;
}

void ReadingDirectionTest::turnBy(Way way) {
    QWidget *shown = CurrentScroller(m_view);
    auto swipe = [&](int from, int to) {
        QPointingDevice *screen = QTest::createTouchDevice();
        QTest::touchEvent(shown, screen).press(0, QPoint(from, 200));
        QTest::touchEvent(shown, screen).move(0, QPoint((from + to) / 2, 205));
        QTest::touchEvent(shown, screen).move(0, QPoint(to, 210));
        QTest::touchEvent(shown, screen).release(0, QPoint(to, 210));
    };
    auto tilt = [&](float x) {
        prefData.gravitySlide = 1;
        averagex = 0.0f;
        cnt = 0;
        flag1 = flag2 = 0;
        for (int i = 0; i < 20; ++i) m_view->gravityGyGz(0.0f, 0.0f, -1.0f);
        // Tilted and held: the page turns once, as the average catches up.
        for (int i = 0; i < 60 && BookOf(m_view).currentPosition() == 1; ++i)
            m_view->gravityGyGz(x, 0.0f, -1.0f);
    };
    switch (way) {
        case Way::SwipeFromLeft:
            return swipe(20, 200);
        case Way::SwipeFromRight:
            return swipe(300, 120);
        case Way::BottomRight:
            return QTest::mouseClick(shown, Qt::LeftButton, {}, QPoint(300, 470));
        case Way::BottomLeft:
            return QTest::mouseClick(shown, Qt::LeftButton, {}, QPoint(30, 470));
        case Way::TiltRight:
            return tilt(0.2f);
        case Way::TiltLeft:
            return tilt(-0.2f);
        case Way::NextKey:
            return m_view->scrollImageFileNext(nullptr, nullptr);
        case Way::PreviousKey:
            return m_view->scrollImageFilePrev(nullptr, nullptr);
    }
}

void ReadingDirectionTest::everyWayOfTurning_data() {
    QTest::addColumn<Way>("way");
    QTest::addColumn<bool>("leftToRight");
    QTest::addColumn<int>("page");        // from page 1 of three
    QTest::addColumn<int>("slidesFrom");  // the side the new page comes from: -1 left, 1 right
    const struct {
        const char *name;
        Way way;
        int rightToLeftPage;
    } ways[] = {
        {"swipe_from_left_edge", Way::SwipeFromLeft, 2},
        {"swipe_from_right_edge", Way::SwipeFromRight, 0},
        {"bottom_right_corner", Way::BottomRight, 2},
        {"bottom_left_corner", Way::BottomLeft, 0},
        {"tilt_right", Way::TiltRight, 2},
        {"tilt_left", Way::TiltLeft, 0},
    };
    for (const auto &row : ways) {
        // Right to left, the next page comes in from the left; left to right, everything
        // that has a side turns the other way.
        const int mirrored = 2 - row.rightToLeftPage;
        QTest::addRow("rtl_%s", row.name)
            << row.way << false << row.rightToLeftPage << (row.rightToLeftPage == 2 ? -1 : 1);
        QTest::addRow("ltr_%s", row.name)
            << row.way << true << mirrored << (mirrored == 2 ? 1 : -1);
    }
    // The keys name the next and the previous page, whichever side they lie on.
    QTest::newRow("rtl_next_key") << Way::NextKey << false << 2 << -1;
    QTest::newRow("ltr_next_key") << Way::NextKey << true << 2 << 1;
    QTest::newRow("rtl_previous_key") << Way::PreviousKey << false << 0 << 1;
    QTest::newRow("ltr_previous_key") << Way::PreviousKey << true << 0 << -1;
}

void ReadingDirectionTest::everyWayOfTurning() {
    QFETCH(Way, way);
    QFETCH(bool, leftToRight);
    QFETCH(int, page);
    QFETCH(int, slidesFrom);
    // The book's own choice against the switch the other way.
    readerSettings.leftToRight = !leftToRight;
    QVERIFY(SetBookDirection(
        kBookPath, leftToRight ? ReadingDirection::LeftToRight : ReadingDirection::RightToLeft));
    const QList<QSize> sizes = {{100, 150}, {110, 150}, {120, 150}};
    openBook(sizes, 1);
    ScrollImage *before = CurrentScroller(m_view);
    turnBy(way);
    QCOMPARE(BookOf(m_view).currentPosition(), uint32_t(page));
    ScrollImage *incoming = CurrentScroller(m_view);
    QVERIFY(incoming != before);
    QCOMPARE(incoming->image().size().width, float(sizes[page].width()));
    QVERIFY(TransitionOf(m_view)->isAnimating());
    QVERIFY2(incoming->pos().x() * slidesFrom > 0, "comes in from the reading direction's side");
    QTRY_VERIFY(!TransitionOf(m_view)->isAnimating());

    SavePage();
    QFile file(m_dir->filePath("state/Page.dat"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(),
             QByteArray(4, '\0') + LittleEndian(BookKey(kBookPath)) + LittleEndian(page));
}

void ReadingDirectionTest::startCorner_data() {
    QTest::addColumn<int>("orient");
    QTest::addColumn<bool>("leftToRight");
    QTest::addColumn<QPointF>("offset");
    // A spread of 600 x 400 fills the height upright (zoom 1.2: 720 x 480) and shows half its
    // width turned (zoom 1.6: 640 x 960 on a 480 x 320 screen turned).
    QTest::newRow("rtl_upright_top_right") << 1 << false << QPointF(400, 0);
    QTest::newRow("ltr_upright_top_left") << 1 << true << QPointF(0, 0);
    QTest::newRow("rtl_turned_screen_bottom_right") << 3 << false << QPointF(320, 480);
    QTest::newRow("ltr_turned_screen_top_right") << 3 << true << QPointF(320, 0);
}

void ReadingDirectionTest::startCorner() {
    QFETCH(int, orient);
    QFETCH(bool, leftToRight);
    QFETCH(QPointF, offset);
    readerSettings.leftToRight = leftToRight;
    openBook({{600, 400}, {600, 400}}, 0);
    m_view->setOrientation(orient);
    QTRY_COMPARE(CurrentScroller(m_view)->getPercent(), orient == 1 ? 1.2f : 1.6f);
    m_view->scrollImageFileNext(nullptr, nullptr);
    QTRY_VERIFY(!TransitionOf(m_view)->isAnimating());
    const CGPoint at = CurrentScroller(m_view)->offset();
    QCOMPARE(QPointF(at.x, at.y), offset);
}

QTEST_MAIN(ReadingDirectionTest)
#include "reading_direction_test.moc"
