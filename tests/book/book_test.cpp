// The open book without a window: the steps through it and the positions they store, turns that
// pass their pages at once and show only the last, and the page prepared ahead.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QCoreApplication>
#include <QTest>
#include <algorithm>
#include <cstring>

#include "archive_builder.h"
#include "book_fixture.h"
#include "host_paths.h"
#include "page_data.h"
#include "page_images.h"
#include "pref_data.h"
#include "shared_stream.h"
#include "viewing_state.h"
#include "zip_builder.h"

namespace {

constexpr int32_t kStoredBefore = 7;

// A book from a layout: one member a character, 'I' an image, 'T' a text; page i, when an image,
// is 100 + 10 i pixels wide, so pages are told apart by their sizes.
bool WriteBook(const std::string &layout) {
    ZipBuilder zip;
    for (size_t i = 0; i < layout.size(); ++i) {
        const QByteArray name = QByteArray::number(10 + int(i)) + ".png";
        zip.add(name, layout[i] == 'I' ? MakePage({100 + 10 * int(i), 150}, int(i), "png")
                                       : QByteArray("not a picture\n"));
    }
    return zip.write(HostPath(kBook));
}

float WidthOf(const LookedPage &looked) {
    return looked.page ? looked.page->image.ownSize.width : 0.0f;
}

class BookTest : public BookFixture {
protected:
    // Opens the book at `page` and shows that page, with the reading position stored before.
    void open(const std::string &layout, int page) {
        ASSERT_TRUE(WriteBook(layout));
        SetPageData(kBook, kStoredBefore);
        m_book.setFile(kBook);
        m_book.setPage(page);
        ASSERT_EQ(m_book.lookAtPage(PageVisit::Show).result, 0);
    }
};

struct StepCase {
    const char *name;
    std::string layout;
    int start;
    std::string steps;  // R: forwards, L: backwards
    uint32_t index;     // the index after them
    int32_t stored;     // the stored position after them
    int ends;
    float shown;  // the width of the last page shown; 0 when none
};

class BookStepTest : public BookTest, public testing::WithParamInterface<StepCase> {};

TEST_P(BookStepTest, StoresEveryStepAndShowsTheImageItComesTo) {
    const StepCase &c = GetParam();
    open(c.layout, c.start);
    LookedPage looked;
    for (char step : c.steps) {
        looked = step == 'R' ? m_book.stepForward(PageVisit::Show)
                             : m_book.stepBackward(PageVisit::Show);
    }
    EXPECT_EQ(m_book.currentPosition(), c.index);
    EXPECT_EQ(GetPageData(kBook).page, c.stored);
    EXPECT_EQ(m_owner.ends, c.ends);
    EXPECT_EQ(WidthOf(looked), c.shown);
}

INSTANTIATE_TEST_SUITE_P(
    Steps, BookStepTest,
    testing::Values(
        StepCase{"OpeningStoresNothing", "III", 0, "", 0, kStoredBefore, 0, 0},
        StepCase{"OneStepForwardStoresIt", "III", 0, "R", 1, 1, 0, 110},
        StepCase{"ForwardOverPagesThatAreNoImage", "IIITTI", 2, "R", 5, 5, 0, 150},
        StepCase{"BackwardOverThem", "IIITTI", 5, "L", 2, 2, 0, 120},
        StepCase{"PastTheLastPageFinishesTheBook", "IT", 0, "R", 2, kPageFinished, 1, 0},
        StepCase{"BeforeTheFirstPageStoresNothing", "III", 0, "L", uint32_t(-1), kStoredBefore, 1,
                 0},
        StepCase{"BackwardOverNoImagesToBeforeTheFirst", "TII", 1, "L", uint32_t(-1), 0, 1, 0}),
    [](const testing::TestParamInfo<StepCase> &info) { return std::string(info.param.name); });

TEST_F(BookTest, AnArchiveWithoutPagesEndsAtTheFirstStep) {
    ASSERT_TRUE(WriteBook(""));
    m_book.setFile(kBook);
    EXPECT_EQ(m_book.pageCount(), 0);
    EXPECT_EQ(m_book.stepForward(PageVisit::Show).result, -1);
    EXPECT_EQ(m_owner.ends, 1);
    EXPECT_EQ(GetPageData(kBook).page, kPageFinished);
}

TEST_F(BookTest, AFileThatIsNoArchiveShowsNothingAndSendsNoEnd) {
    QDir().mkpath(m_dir.filePath("comics"));
    QFile file(HostPath(kBook));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("plain text, not an archive");
    file.close();
    m_book.setFile(kBook);
    EXPECT_FALSE(m_book.isOpen());
    EXPECT_EQ(m_book.lookAtPage(PageVisit::Show).result, -1);
    EXPECT_EQ(m_owner.ends, 0);
}

// The book reads on from the file it opened, on every thread, whatever its name comes to lead
// to while it is open: another archive, or a pipe nobody writes to (which must not be waited on).
TEST_F(BookTest, ReadsOnFromTheFileOpenedWhenItsNameIsTaken) {
    for (const bool pipe : {false, true}) {
        SCOPED_TRACE(pipe ? "pipe" : "another archive");
        open("IIII", 0);
        IsViewingComic = 1;
        ASSERT_TRUE(QFile::remove(HostPath(kBook)));
        if (pipe) {
            ASSERT_EQ(::mkfifo(QFile::encodeName(HostPath(kBook)).constData(), 0600), 0);
        } else {
            ASSERT_TRUE(
                ZipBuilder().add("10.png", MakePage({999, 150}, 9, "png")).write(HostPath(kBook)));
        }
        for (float width : {110, 120, 130})
            EXPECT_EQ(WidthOf(m_book.stepForward(PageVisit::Show)), width);
        EXPECT_EQ(WidthOf(m_book.stepBackward(PageVisit::Show)), 120);
        waitForRest();
        ASSERT_TRUE(QFile::remove(HostPath(kBook)));
    }
}

struct BurstCase {
    const char *name;
    int start;
    std::string turns;  // R: forwards, L: backwards
    // Decodes by the burst: the page that stays unless it was ready before, and the pages on
    // either side of it.
    int decodes;
};

// Six pages, the third no image.
const std::string kBurstBook = "IITIII";

class BookBurstTest : public BookTest, public testing::WithParamInterface<BurstCase> {
protected:
    // Opened at `start` and read as a reader who rests on a page: the page ahead is ready.
    void openForReading(int start) {
        m_book.setFile(kBook);
        m_book.setPage(start);
        ASSERT_EQ(m_book.lookAtPage(PageVisit::Show).result, 0);
        IsViewingComic = 1;
        waitForRest();
    }
};

// Turns applied at once, passing their pages, then the last one shown, store what the same turns
// store one at a time, and decode only the page that stays.
TEST_P(BookBurstTest, StoresWhatSingleTurnsStore) {
    const BurstCase &c = GetParam();
    ASSERT_TRUE(WriteBook(kBurstBook));
    openForReading(c.start);
    for (char turn : c.turns) {
        if (IsViewingComic == 0) break;
        m_book.turn(turn == 'R', PageVisit::Show);
        waitForRest();
    }
    const PageEntry oneAtATime = GetPageData(kBook);
    const uint32_t index = m_book.currentPosition();
    const int ends = m_owner.ends;

    std::memset(pageData, 0, sizeof pageData);
    PagesCnt = 0;
    m_owner.ends = 0;
    openForReading(c.start);
    const long long decodedBefore = DecodedPageCount();
    for (char turn : c.turns) {
        if (IsViewingComic == 0) break;
        m_book.turn(turn == 'R', PageVisit::Pass);
    }
    if (m_owner.ends == 0) m_book.showTurned(c.turns.back() == 'R');
    waitForRest();
    EXPECT_EQ(GetPageData(kBook).page, oneAtATime.page);
    EXPECT_EQ(m_book.currentPosition(), index);
    EXPECT_EQ(m_owner.ends, ends);
    EXPECT_EQ(DecodedPageCount() - decodedBefore, c.decodes);
}

INSTANTIATE_TEST_SUITE_P(
    Bursts, BookBurstTest,
    testing::Values(BurstCase{"ForwardsAcrossAPageThatIsNoImage", 0, "RRRR", 2},
                    BurstCase{"ForwardsPastTheEnd", 1, "RRRRRRRR", 0},
                    BurstCase{"BackAndForthToThePageReadyAhead", 1, "RRLRLLR", 2},
                    BurstCase{"BackwardsAcrossAPageThatIsNoImage", 5, "LLL", 3},
                    BurstCase{"BackwardsBeforeTheFirstPage", 3, "LLLL", 0}),
    [](const testing::TestParamInfo<BurstCase> &info) { return std::string(info.param.name); });

struct AheadCase {
    const char *name;
    std::string layout;
    int start;
    std::string turns;
    bool viewing;
    std::vector<uint32_t> ready;  // the pages held ready
    std::vector<uint32_t> notImages;
};

class BookAheadTest : public BookTest, public testing::WithParamInterface<AheadCase> {};

TEST_P(BookAheadTest, PreparesThePageTheNextTurnShows) {
    const AheadCase &c = GetParam();
    open(c.layout, c.start);
    IsViewingComic = c.viewing ? 1 : 0;
    for (char turn : c.turns) m_book.turn(turn == 'R', PageVisit::Show);
    waitForRest();
    for (uint32_t page = 0; page < c.layout.size(); ++page) {
        const bool ready = std::find(c.ready.begin(), c.ready.end(), page) != c.ready.end();
        EXPECT_EQ(m_book.holdsPrepared(m_book.preparedFor(page)), ready) << page;
    }
    for (uint32_t page : c.notImages) {
        EXPECT_TRUE(m_book.knowsNotImage(m_book.preparedFor(page))) << page;
    }
    if (c.ready.empty()) {
        EXPECT_FALSE(m_book.holdsAnythingPrepared());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Ahead, BookAheadTest,
    testing::Values(AheadCase{"TheNextPageAfterOpeningAtTheFirst", "III", 0, "", true, {1}, {}},
                    AheadCase{"BothSidesAfterOpeningInTheMiddle", "IIIII", 2, "", true, {1, 3}, {}},
                    AheadCase{"PastPagesThatAreNoImage", "ITTIT", 0, "", true, {3}, {1, 2}},
                    AheadCase{"BothSidesAfterATurnBack", "IIII", 2, "L", true, {0, 2}, {}},
                    AheadCase{"ThePageBeforeAfterOpeningAtTheLast", "III", 2, "", true, {1}, {}},
                    AheadCase{"NoneWhileTheBookIsNotShown", "III", 0, "", false, {}, {}}),
    [](const testing::TestParamInfo<AheadCase> &info) { return std::string(info.param.name); });

TEST_F(BookTest, ATurnToThePageReadyAheadDecodesNothing) {
    open("III", 0);
    IsViewingComic = 1;
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_book.holdsPrepared(m_book.preparedFor(1)); }));
    const long long decodedBefore = DecodedPageCount();
    const LookedPage looked = m_book.turn(true, PageVisit::Show);
    EXPECT_EQ(WidthOf(looked), 110.0f);
    EXPECT_EQ(DecodedPageCount(), decodedBefore);
    EXPECT_EQ(GetPageData(kBook).page, 1);
}

// A turn to a page a worker is still decoding, right after the book opens or a burst lands,
// waits for that worker rather than decoding the page again on the main thread.
TEST_F(BookTest, ATurnToAPageUnderWayTakesItFromItsWorker) {
    for (const std::string burst : {"", "RR"}) {
        SCOPED_TRACE(burst);
        open("IIIIIII", 2);
        IsViewingComic = 1;
        for (char turn : burst) m_book.turn(turn == 'R', PageVisit::Pass);
        if (!burst.empty()) m_book.showTurned(true);
        QCoreApplication::processEvents();  // the neighbours are asked for, not yet taken in
        ASSERT_TRUE(m_book.isPreparing());
        const long long onMainThreadBefore = MainThreadDecodeCount();
        const LookedPage looked = m_book.turn(false, PageVisit::Show);
        EXPECT_EQ(WidthOf(looked), 110.0f + 10.0f * float(burst.size()));
        EXPECT_EQ(MainThreadDecodeCount(), onMainThreadBefore);
        waitForRest();
    }
}

TEST_F(BookTest, APageHeldIsFoundWithoutADecode) {
    open("III", 0);
    std::optional<Page> first;
    ASSERT_EQ(m_book.find(0, m_book.preparedFor(0), first), PageReadStatus::Read);
    m_book.hold(1, *first);
    const long long decodedBefore = DecodedPageCount();
    std::optional<Page> again;
    EXPECT_EQ(m_book.find(0, m_book.preparedFor(0), again), PageReadStatus::Read);
    EXPECT_EQ(again->image.bitmap, first->image.bitmap);
    EXPECT_EQ(DecodedPageCount(), decodedBefore);
    // Made for another decode, it is not that page.
    prefData.fitScreen = 1;
    std::optional<Page> fitted;
    EXPECT_EQ(m_book.find(0, m_book.preparedFor(0), fitted), PageReadStatus::Read);
    EXPECT_EQ(DecodedPageCount(), decodedBefore + 1);
    EXPECT_EQ(fitted->image.size, CGSizeMake(320, 480));
}

// Opened at a page in the middle of a solid 7z book, the page shown and the pages either side of
// it, prepared on two workers, cost one pass through the archive besides its listing.
TEST_F(BookTest, AJumpIntoASolidBookPassesThroughItOnce) {
    const char solidBook[] = "/var/mobile/Media/Comic/book.cb7";
    std::vector<ArchiveMember> members;
    for (int i = 0; i < 8; ++i) {
        members.push_back(
            {QByteArray::number(10 + i) + ".png", MakePage({100 + 10 * i, 150}, i, "png")});
    }
    ASSERT_TRUE(WriteArchive(ArchiveKind::SevenZip, members, HostPath(solidBook)));
    m_book.setFile(solidBook);
    m_book.setPage(5);
    IsViewingComic = 1;
    const LookedPage looked = m_book.lookAtPage(PageVisit::Show);
    EXPECT_EQ(WidthOf(looked), 150.0f);
    ASSERT_TRUE(QTest::qWaitFor([&] {
        return m_book.holdsPrepared(m_book.preparedFor(4)) &&
               m_book.holdsPrepared(m_book.preparedFor(6));
    }));
    ASSERT_TRUE(m_book.file()->sharedStream());
    EXPECT_EQ(m_book.file()->sharedStream()->passes(), 2);
    EXPECT_EQ(WidthOf(m_book.turn(true, PageVisit::Show)), 160.0f);
}

// Paging backwards through a solid 7z book, each turn waiting until the new page before is
// prepared, passes through the archive once for a run of pages, not once a turn.
TEST_F(BookTest, TurningBackThroughASolidBookPassesOnceARunOfPages) {
    constexpr int kPages = 30, kFrom = 25, kTurns = 16, kRun = 8;
    const char solidBook[] = "/var/mobile/Media/Comic/book.cb7";
    std::vector<ArchiveMember> members;
    for (int i = 0; i < kPages; ++i) {
        members.push_back({QByteArray::number(10 + i) + ".png", MakePage({40, 60}, i, "png")});
    }
    ASSERT_TRUE(WriteArchive(ArchiveKind::SevenZip, members, HostPath(solidBook)));
    m_book.setFile(solidBook);
    m_book.setPage(kFrom);
    IsViewingComic = 1;
    m_book.lookAtPage(PageVisit::Show);
    const auto preparedBefore = [&] {
        return m_book.holdsPrepared(m_book.preparedFor(m_book.currentPosition() - 1));
    };
    ASSERT_TRUE(QTest::qWaitFor(preparedBefore));
    const int opened = m_book.file()->sharedStream()->passes();
    for (int turn = 0; turn < kTurns; ++turn) {
        m_book.turn(false, PageVisit::Show);
        ASSERT_TRUE(QTest::qWaitFor(preparedBefore));
    }
    EXPECT_EQ(m_book.currentPosition(), uint32_t(kFrom - kTurns));
    EXPECT_LE(m_book.file()->sharedStream()->passes() - opened, (kTurns + kRun - 1) / kRun);
}

}  // namespace
