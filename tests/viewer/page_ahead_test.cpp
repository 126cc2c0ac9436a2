// The viewer decodes the page ahead on a worker while the reader rests: a turn shows exactly
// what a decode at the turn would, a prepared page made for another orientation, fit or book is
// never shown, pages that are no image are passed over as without reading ahead, and nothing is
// prepared once the viewer is left.

#include <QtTest>

#include "host_paths.h"
#include "image_view.h"
#include "page_data.h"
#include "page_images.h"
#include "pref_data.h"
#include "viewer_on_screen.h"
#include "viewing_state.h"
#include "zip_builder.h"

namespace {

const char kBook[] = "/var/mobile/Media/Comic/book.zip";
const char kOtherBook[] = "/var/mobile/Media/Comic/other.zip";

// A page image, or a member that is no page image in one of the ways a book can hold one.
enum class Member { Image, Text, Truncated, OverSizeLimit };

// Members 10.png, 11.png, ... in that order; pages are told apart by their sizes.
bool WriteBook(const char *path, const QList<QPair<Member, QSize>> &members) {
    ZipBuilder zip;
    int number = 0;
    for (const auto &[kind, size] : members) {
        const QByteArray name = QByteArray::number(10 + number) + ".png";
        const QByteArray page = MakePage(size, number, "png");
        switch (kind) {
            case Member::Image:
                zip.add(name, page);
                break;
            case Member::Text:
                zip.add(name, "not a picture\n");
                break;
            case Member::Truncated:
                zip.add({.name = name, .data = page, .declaredSize = page.size() * 4});
                break;
            case Member::OverSizeLimit:
                zip.add(name, QByteArray(kMaxPageBytes + 1, 'x'));
                break;
        }
        ++number;
    }
    return zip.write(HostPath(path));
}

// Pages 10.png to 12.png, 100, 110 and 120 wide.
const QList<QPair<Member, QSize>> kThreePages = {
    {Member::Image, {100, 150}}, {Member::Image, {110, 150}}, {Member::Image, {120, 150}}};

}  // namespace

Q_DECLARE_METATYPE(CGSize)

class PageAheadTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void turnShowsThePreparedPage();
    void preparedPageDroppedWhenItNoLongerFits_data();
    void preparedPageDroppedWhenItNoLongerFits();
    void pagesThatAreNoImagesAsWithoutReadingAhead_data();
    void pagesThatAreNoImagesAsWithoutReadingAhead();
    void backwardTurnsPrepareThePageBefore();
    void turnBackShowsThePageHeldOffScreen_data();
    void turnBackShowsThePageHeldOffScreen();
    void noTurnDecodesOnTheMainThread_data();
    void noTurnDecodesOnTheMainThread();
    void nothingPreparedOnceTheViewerIsLeft();

private:
    void open(const char *path, int page = 0);
    void waitForPageAhead(uint32_t page);
    CGSize shown() const { return CurrentScroller(m_view)->image().size(); }
    float shownWidth() const { return shown().width; }

    QTemporaryDir *m_dir = nullptr;
    ImageView *m_view = nullptr;
    ViewerDelegate m_delegate;
};

void PageAheadTest::init() {
    m_dir = new QTemporaryDir;
    QVERIFY(m_dir->isValid());
    m_view = ShowFreshViewer(*m_dir, &m_delegate);
    QVERIFY(m_view);
    prefData.fitScreen = 0;  // pages keep their own sizes, which tell them apart
}

void PageAheadTest::cleanup() {
    delete m_view;
    delete m_dir;
    IsViewingComic = 0;
}

void PageAheadTest::open(const char *path, int page) {
    QVERIFY(OpenBook(m_view, path, page));
    IsViewingComic = 1;
}

void PageAheadTest::waitForPageAhead(uint32_t page) {
    QTRY_VERIFY(BookOf(m_view).holdsPrepared(BookOf(m_view).preparedFor(page)));
}

void PageAheadTest::turnShowsThePreparedPage() {
    QVERIFY(WriteBook(kBook, kThreePages));
    open(kBook);
    waitForPageAhead(1);
    m_view->scrollImageFileNext(nullptr, nullptr);
    QCOMPARE(BookOf(m_view).currentPosition(), 1u);
    QCOMPARE(shownWidth(), 110.0f);
    QCOMPARE(GetPageData(kBook).page, 1);
    // The bitmap is the one a decode at the turn makes.
    const QImage prepared = CurrentScroller(m_view)->image().imageRef();
    QCOMPARE(m_view->reloadFile(), 0);
    QCOMPARE(CurrentScroller(m_view)->image().imageRef(), prepared);
    waitForPageAhead(2);
}

void PageAheadTest::preparedPageDroppedWhenItNoLongerFits_data() {
    QTest::addColumn<QString>("change");
    QTest::addColumn<CGSize>("expected");
    // The 1600 x 2400 page is prepared fitted to portrait (320 x 480).
    QTest::newRow("orientation") << "orientation" << CGSizeMake(480, 720);
    QTest::newRow("fit setting") << "fit" << CGSizeMake(666, 1000);
    QTest::newRow("book") << "book" << CGSizeMake(320, 320);
}

void PageAheadTest::preparedPageDroppedWhenItNoLongerFits() {
    QFETCH(QString, change);
    QFETCH(CGSize, expected);
    prefData.fitScreen = 1;
    QVERIFY(WriteBook(kBook, {{Member::Image, {100, 150}}, {Member::Image, {1600, 2400}}}));
    QVERIFY(WriteBook(kOtherBook, {{Member::Image, {100, 150}}, {Member::Image, {600, 600}}}));
    open(kBook);
    waitForPageAhead(1);
    const PreparedFor stale = BookOf(m_view).preparedFor(1);
    if (change == "orientation") {
        m_view->setOrientation(3);
    } else if (change == "fit") {
        prefData.fitScreen = 0;
    } else {
        open(kOtherBook);
    }
    QVERIFY(!BookOf(m_view).holdsPrepared(BookOf(m_view).preparedFor(1)));
    m_view->scrollImageFileNext(nullptr, nullptr);
    QCOMPARE(BookOf(m_view).currentPosition(), 1u);
    QCOMPARE(shown(), expected);
    QVERIFY(!BookOf(m_view).holdsPrepared(stale));
}

void PageAheadTest::pagesThatAreNoImagesAsWithoutReadingAhead_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("ahead");
    const QList<QPair<const char *, Member>> kinds = {
        {"text", Member::Text},
        {"truncated", Member::Truncated},
        {"over the size limit", Member::OverSizeLimit}};
    for (const auto &[name, kind] : kinds) {
        QTest::addRow("%s, read ahead", name) << int(kind) << true;
        QTest::addRow("%s, not read ahead", name) << int(kind) << false;
    }
}

void PageAheadTest::pagesThatAreNoImagesAsWithoutReadingAhead() {
    QFETCH(int, kind);
    QFETCH(bool, ahead);
    const Member bad = Member(kind);
    QVERIFY(WriteBook(kBook, {{Member::Image, {100, 150}},
                              {bad, {100, 150}},
                              {bad, {100, 150}},
                              {Member::Image, {130, 150}}}));
    open(kBook);
    if (ahead) {
        QTRY_VERIFY(BookOf(m_view).knowsNotImage(BookOf(m_view).preparedFor(2)));
        waitForPageAhead(3);
    } else {
        IsViewingComic = 0;  // nothing is read ahead off screen
    }
    // The first image after them is shown, and stored.
    m_view->scrollImageFileNext(nullptr, nullptr);
    QCOMPARE(BookOf(m_view).currentPosition(), 3u);
    QCOMPARE(GetPageData(kBook).page, 3);
    QCOMPARE(shownWidth(), 130.0f);
    // Backwards, the same pages are passed over to the first.
    m_view->scrollImageFilePrev(nullptr, nullptr);
    QCOMPARE(BookOf(m_view).currentPosition(), 0u);
    QCOMPARE(GetPageData(kBook).page, 0);
    QCOMPARE(shownWidth(), 100.0f);
}

void PageAheadTest::backwardTurnsPrepareThePageBefore() {
    QVERIFY(WriteBook(kBook, kThreePages));
    open(kBook, 2);
    m_view->scrollImageFilePrev(nullptr, nullptr);
    QCOMPARE(BookOf(m_view).currentPosition(), 1u);
    waitForPageAhead(0);
    m_view->scrollImageFilePrev(nullptr, nullptr);
    QCOMPARE(shownWidth(), 100.0f);
}

void PageAheadTest::turnBackShowsThePageHeldOffScreen_data() {
    QTest::addColumn<QString>("change");
    QTest::addColumn<float>("width");
    QTest::addColumn<int>("decodes");  // while the turn is carried out, on any thread
    QTest::newRow("none: the page is not decoded again") << "none" << 100.0f << 0;
    // The page before is then prepared anew with the page after, before the turn.
    QTest::newRow("orientation: decoded anew ahead") << "orientation" << 100.0f << 0;
    QTest::newRow("fit setting: decoded anew ahead") << "fit" << 320.0f << 0;
}

// The scroller that went off screen holds the page before: a turn back shows it as it is, as
// long as it was decoded as the page would be now.
void PageAheadTest::turnBackShowsThePageHeldOffScreen() {
    QFETCH(QString, change);
    QFETCH(float, width);
    QFETCH(int, decodes);
    QVERIFY(WriteBook(kBook, kThreePages));
    open(kBook);
    waitForPageAhead(1);
    m_view->scrollImageFileNext(nullptr, nullptr);
    if (change == "orientation") {
        m_view->setOrientation(3);
    } else if (change == "fit") {
        prefData.fitScreen = 1;
    }
    waitForPageAhead(2);
    QTRY_VERIFY(!BookOf(m_view).isPreparing());
    const long long decodedBefore = DecodedPageCount();
    m_view->scrollImageFilePrev(nullptr, nullptr);
    QCOMPARE(BookOf(m_view).currentPosition(), 0u);
    QCOMPARE(CurrentScroller(m_view), Scroller1(m_view));
    QCOMPARE(shownWidth(), width);
    QCOMPARE(DecodedPageCount() - decodedBefore, decodes);
}

void PageAheadTest::noTurnDecodesOnTheMainThread_data() {
    QTest::addColumn<int>("opened");  // the saved page the book opens at
    QTest::addColumn<bool>("forward");
    QTest::newRow("back from the first page") << 0 << false;
    QTest::newRow("back from a middle page") << 1 << false;
    QTest::newRow("back from the last page") << 2 << false;
    QTest::newRow("forward from a middle page") << 1 << true;
}

// Once the reader rests on the page a book opened at, the pages on either side are ready.
void PageAheadTest::noTurnDecodesOnTheMainThread() {
    QFETCH(int, opened);
    QFETCH(bool, forward);
    QVERIFY(WriteBook(kBook, kThreePages));
    open(kBook, opened);
    QCoreApplication::processEvents();
    QTRY_VERIFY(!BookOf(m_view).isPreparing());
    const long long onMainThreadBefore = MainThreadDecodeCount();
    if (forward) {
        m_view->scrollImageFileNext(nullptr, nullptr);
    } else {
        m_view->scrollImageFilePrev(nullptr, nullptr);
    }
    QCOMPARE(MainThreadDecodeCount(), onMainThreadBefore);
    if (opened > 0 || forward) QCOMPARE(shownWidth(), 100.0f + 10 * (opened + (forward ? 1 : -1)));
}

void PageAheadTest::nothingPreparedOnceTheViewerIsLeft() {
    QVERIFY(WriteBook(kBook, kThreePages));
    open(kBook);
    waitForPageAhead(1);
    m_view->scrollImageFileEnd(nullptr, nullptr);
    // Leaving right after a turn: the page ahead it asked for is not prepared.
    open(kBook);
    m_view->scrollImageFileNext(nullptr, nullptr);
    m_view->scrollImageFileEnd(nullptr, nullptr);
    QTRY_VERIFY(!BookOf(m_view).isPreparing());
    QCoreApplication::processEvents();
    QVERIFY(!BookOf(m_view).holdsAnythingPrepared());
    QVERIFY(!BookOf(m_view).isPreparing());
}

QTEST_MAIN(PageAheadTest)
#include "page_ahead_test.moc"
