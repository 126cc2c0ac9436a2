// The page number over the viewer's pages, and turns that cut instead of sliding, with a book
// on disk and real clicks.

#include <QtTest>

#include "host_paths.h"
#include "image_view.h"
#include "page_images.h"
#include "page_number_label.h"
#include "page_number_overlay.h"
#include "reader_settings.h"
#include "reduced_motion.h"
#include "ui_transition_view.h"
#include "viewer_on_screen.h"
#include "viewing_state.h"
#include "zip_builder.h"

namespace {

const char kBookPath[] = "/var/mobile/Media/Comic/book.zip";

}  // namespace

// QtTest calls init before and cleanup after every test function and every data row, so each run
// gets its own folder, viewer, overlay and book. Tests choose settings and orientation first where
// the opening must see them, then call openAt, and judge the label of the scroller now showing.
class PageNumberTest : public QObject {
    Q_OBJECT

private slots:
    void init() {
        m_dir = std::make_unique<QTemporaryDir>();
        m_view = ShowFreshViewer(*m_dir, &m_delegate);
        QVERIFY(m_view);
        m_overlay = new PageNumberOverlay(m_view);
        IsViewingComic = 1;
        ZipBuilder zip;
        // Three portrait pages, so index 1 has a page on either side and can also pair with index
        // 2.
        for (int i = 0; i < 3; ++i)
            zip.add(QByteArray::number(i) + ".png", MakePage({100, 150}, i, "png"));
        // The book is only written here; each test opens it itself, after any settings it changes.
        QVERIFY(zip.write(HostPath(kBookPath)));
    }
    void cleanup() {
        IsViewingComic = 0;
        // The view goes before the folder, because resetting the QTemporaryDir removes the files
        // the open book came from.
        delete m_view;
        m_dir.reset();
    }

    void numberShowsWithThePageItNames() {
        // Positions count from 0 and the label from 1: index 1 of three pages reads "2 / 3".
        openAt(1);
        PageNumberLabel *label = shownLabel();
        QVERIFY(label->isVisible());
        QCOMPARE(label->text(), QString("2 / 3"));
        m_view->scrollImageFileNext(nullptr, nullptr);
        // Set with the page, before any event is handled: both are painted in one frame.
        QCOMPARE(shownLabel()->parentWidget(), CurrentScroller(m_view));
        QCOMPARE(shownLabel()->text(), QString("3 / 3"));
        QVERIFY(shownLabel()->isVisible());
    }

    // Turned, with two pages side by side, the number names both, and the pair is one page
    // fitted to the reader's width.
    void pairNamesBothPages_data() {
        QTest::addColumn<bool>("twoPages");
        QTest::addColumn<QString>("text");
        QTest::addColumn<float>("width");  // of the page shown fitted, in points
        // Both rows expect 480 points, the long side of the 320 x 480 screen, which is the
        // reader's width when turned. A single page 100 wide gets there at zoom 4.8.
        QTest::newRow("two_pages") << true << QString("2\u20133 / 3") << 480.0f;
        QTest::newRow("switched_off") << false << QString("2 / 3") << 480.0f;
    }
    void pairNamesBothPages() {
        QFETCH(bool, twoPages);
        QFETCH(QString, text);
        QFETCH(float, width);
        readerSettings.twoPages = twoPages;
        m_view->setOrientation(3);
        openAt(1);
        QCOMPARE(shownLabel()->text(), text);
        const ScrollImage *shown = CurrentScroller(m_view);
        QCOMPARE(shown->shownPercent() * shown->image().size().width, width);
        // The width is the same in both rows, so the shape tells them apart: a pair is wider than
        // tall, a single page is not.
        QCOMPARE(shown->image().size().width > shown->image().size().height, twoPages);
        // Going back from the pair reaches the first page, which stands alone even with two pages
        // switched on.
        m_view->scrollImageFilePrev(nullptr, nullptr);
        QCOMPARE(shownLabel()->text(), QString("1 / 3"));
    }

    // A resize of the screen keeps the number at the bottom centre of the page area.
    void numberFollowsTheScreen() {
        openAt(0);
        PageNumberLabel *label = shownLabel();
        m_view->setFrame(CGRectMake(0, 0, 768, 480));
        // Checks that the page area has taken the new width before its middle is measured.
        QCOMPARE(CurrentScroller(m_view)->width(), 768);
        const int middle = CurrentScroller(m_view)->rect().center().x();
        // QRect centres are whole numbers, rounded for even sizes (768 wide gives 383), hence the
        // tolerance of one.
        QVERIFY(qAbs(label->geometry().center().x() - middle) <= 1);
    }

    void numberFadesAndHides() {
        openAt(0);
        PageNumberLabel *label = shownLabel();
        // Halfway through the shown time the fade must not have begun.
        QTest::qWait(PageNumberLabel::kShownMs / 2);
        QCOMPARE(label->opacity(), 1.0);
        QTRY_VERIFY_WITH_TIMEOUT(!label->isVisible(), 4000);
    }

    void bottomCentreAsTheReaderSeesIt_data() {
        QTest::addColumn<int>("orient");
        QTest::addColumn<QString>("edge");
        // The edge is named in the page widget's own coordinates, which stay upright: with
        // orientation 3 the reader's bottom is the widget's left side.
        QTest::newRow("upright_bottom") << 1 << "bottom";
        QTest::newRow("upside_down_top") << 2 << "top";
        QTest::newRow("turned_left") << 3 << "left";
        QTest::newRow("other_turn_right") << 4 << "right";
    }
    void bottomCentreAsTheReaderSeesIt() {
        QFETCH(int, orient);
        QFETCH(QString, edge);
        m_view->setOrientation(orient);
        openAt(0);
        const QRect at = shownLabel()->geometry();
        const QRect page = CurrentScroller(m_view)->rect();
        const int fromEdge = edge == "bottom" ? page.bottom() - at.bottom()
                             : edge == "top"  ? at.top()
                             : edge == "left" ? at.left()
                                              : page.right() - at.right();
        // A negative distance would mean the label sticks out past the edge.
        QVERIFY2(fromEdge >= 0 && fromEdge < 30, qPrintable(QString::number(fromEdge)));
        const QPoint centre = at.center(), middle = page.center();
        if (orient <= 2) {
            QVERIFY(qAbs(centre.x() - middle.x()) <= 1);
            QVERIFY(at.width() > at.height());
        } else {
            QVERIFY(qAbs(centre.y() - middle.y()) <= 1);
            // On a turned screen the text runs along the widget's height, so the label is taller
            // than wide.
            QVERIFY(at.height() > at.width());
        }
    }

    // The tap lands on the label itself: the page takes it, and the number shows again.
    void tapInTheMiddleThirdShowsItAgain() {
        openAt(0);
        PageNumberLabel *label = shownLabel();
        // Waits until the number has gone, so that only the tap can make it visible again.
        QTRY_VERIFY_WITH_TIMEOUT(!label->isVisible(), 4000);
        const QPoint onLabel = label->geometry().center();
        QTest::mouseClick(CurrentScroller(m_view), Qt::LeftButton, {}, onLabel);
        QVERIFY(label->isVisible());
        QCOMPARE(BookOf(m_view).currentPosition(), 0u);  // nothing turned
    }

    void tapOutsideTheMiddleThirdShowsNothing() {
        openAt(0);
        PageNumberLabel *label = shownLabel();
        QTRY_VERIFY_WITH_TIMEOUT(!label->isVisible(), 4000);
        // 80 lies left of the middle third, which starts at 320 / 3, about 107; halfway down, the
        // tap also keeps clear of the bottom corners that turn pages.
        QTest::mouseClick(CurrentScroller(m_view), Qt::LeftButton, {}, QPoint(80, 240));
        QVERIFY(!label->isVisible());
    }

    void middleThird_data() {
        QTest::addColumn<int>("orient");
        QTest::addColumn<QPointF>("at");
        QTest::addColumn<bool>("inside");
        // Upright, only x counts: the third runs from about 107 to 213, so 100 and 220 fall
        // outside while a tap near the bottom is inside.
        QTest::newRow("upright_centre") << 1 << QPointF(160, 240) << true;
        QTest::newRow("upright_left_third") << 1 << QPointF(100, 240) << false;
        QTest::newRow("upright_right_third") << 1 << QPointF(220, 240) << false;
        QTest::newRow("upright_bottom_middle") << 1 << QPointF(160, 470) << true;
        // Turned, the reader's left and right lie along y, so the third runs from 160 to 320: y
        // 150 is outside, and x 10 makes no difference.
        QTest::newRow("turned_centre") << 3 << QPointF(160, 240) << true;
        QTest::newRow("turned_top_third") << 4 << QPointF(160, 150) << false;
        QTest::newRow("turned_screen_left_edge") << 3 << QPointF(10, 240) << true;
    }
    void middleThird() {
        QFETCH(int, orient);
        QFETCH(QPointF, at);
        QFETCH(bool, inside);
        const CGPoint location{float(at.x()), float(at.y())};
        QCOMPARE(PageNumberOverlay::isInMiddleThird(orient, location, CGSizeMake(320, 480)),
                 inside);
    }

    void switchedOffShowsNothing() {
        readerSettings.pageNumber = false;
        openAt(0);
        QVERIFY(!shownLabel()->isVisible());
        // The same tap brings the number up when the setting is on.
        QTest::mouseClick(CurrentScroller(m_view), Qt::LeftButton, {}, QPoint(160, 240));
        QVERIFY(!shownLabel()->isVisible());
    }

    void turnsCutWhenAskedTo_data() {
        QTest::addColumn<bool>("slidePages");
        QTest::addColumn<bool>("desktopReduces");
        QTest::addColumn<bool>("slides");
        QTest::newRow("slides_by_default") << true << false << true;
        QTest::newRow("switch_off_cuts") << false << false << false;
        QTest::newRow("desktop_reduces_motion_cuts") << true << true << false;
    }
    void turnsCutWhenAskedTo() {
        QFETCH(bool, slidePages);
        QFETCH(bool, desktopReduces);
        QFETCH(bool, slides);
        openAt(0);
        readerSettings.slidePages = slidePages;
        SetDesktopReducesMotion(desktopReduces);
        m_view->scrollImageFileNext(nullptr, nullptr);
        // Put back before the first check, since a failing QCOMPARE leaves the function and would
        // carry the override into later rows.
        SetDesktopReducesMotion(false);
        QCOMPARE(TransitionOf(m_view)->isAnimating(), slides);
        // A cut has the new page in place as soon as the call returns, with no event handled.
        if (!slides) QCOMPARE(CurrentScroller(m_view)->pos(), QPoint(0, 0));
        QCOMPARE(BookOf(m_view).currentPosition(), 1u);
    }

private:
    void openAt(int page) { QVERIFY(OpenBook(m_view, kBookPath, page)); }
    // Looked up on each call, because a turn brings another scroller to the front with a label of
    // its own.
    PageNumberLabel *shownLabel() const { return m_overlay->labelOf(CurrentScroller(m_view)); }

    std::unique_ptr<QTemporaryDir> m_dir;
    ViewerDelegate m_delegate;
    ImageView *m_view = nullptr;
    PageNumberOverlay *m_overlay = nullptr;
};

QTEST_MAIN(PageNumberTest)
#include "page_number_test.moc"
