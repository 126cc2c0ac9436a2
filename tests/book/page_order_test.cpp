// Reading pages in natural order: the page sequence it gives, and reading positions that name
// the same image in either order, across Page.dat.

#include <gtest/gtest.h>

#include <QFile>
#include <cstring>

#include "book_fixture.h"
#include "host_paths.h"
#include "page_data.h"
#include "page_images.h"
#include "pref_data.h"
#include "reader_settings.h"
#include "viewing_state.h"
#include "zip_builder.h"

namespace {

// Pages 1.png to 12.png, stored out of order; page n is 100 + n pixels wide. Code-value order:
// 1 10 11 12 2 3 ... 9; natural order: 1 2 ... 12.
bool WriteNumberedBook() {
    ZipBuilder zip;
    for (int n : {7, 12, 1, 3, 10, 2, 11, 4, 9, 5, 8, 6}) {
        zip.add(QByteArray::number(n) + ".png", MakePage({100 + n, 150}, n, "png"));
    }
    return zip.write(HostPath(kBook));
}

QByteArray PageFileBytes() {
    QFile file(HostPath("/private/var/mobile/Library/Folivo/Page.dat"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class PageOrderTest : public BookFixture {
protected:
    void SetUp() override {
        BookFixture::SetUp();
        ASSERT_TRUE(WriteNumberedBook());
    }

    // Opens the book at its saved position, in natural order or not; the number on the page.
    int openAtSavedPage(bool natural) {
        readerSettings.naturalPageOrder = natural;
        m_book.setFile(kBook);
        m_book.setSavedPage(GetPageData(kBook).page);
        const LookedPage looked = m_book.lookAtPage(PageVisit::Show);
        return looked.page ? int(looked.page->image.ownSize.width) - 100 : -1;
    }
};

TEST_F(PageOrderTest, NaturalOrderReadsPagesByTheirNumbers) {
    readerSettings.naturalPageOrder = true;
    m_book.setFile(kBook);
    ASSERT_EQ(m_book.pageCount(), 12);
    for (int i = 0; i < 12; ++i) EXPECT_EQ(m_book.page(i).name, QString("%1.png").arg(i + 1));
}

struct SavedCase {
    const char *name;
    bool savedNatural;
    bool openedNatural;
    int turns;       // forward from the first page, in the order saved
    int number;      // the number of the page they come to
    int32_t stored;  // its index in code-value order: what Page.dat holds
};

class SavedPositionTest : public PageOrderTest, public testing::WithParamInterface<SavedCase> {};

// Saved, written to Page.dat, loaded as at the next start and opened in the other order (or the
// same): the same image. Page.dat holds the index the code-value order gives that image.
TEST_P(SavedPositionTest, ReopensOnTheSameImage) {
    const SavedCase &c = GetParam();
    readerSettings.naturalPageOrder = c.savedNatural;
    m_book.setFile(kBook);
    for (int i = 0; i < c.turns; ++i) ASSERT_EQ(m_book.turn(true, PageVisit::Show).result, 0);
    std::strcpy(tmpFile, kBook);
    SavePage();
    const QByteArray tail = QByteArray(kBook).mid(kStoredPathOffset);
    const int32_t record[3] = {int32_t(tail.size()), crc_code(int32_t(std::strlen(kBook)), kBook),
                               c.stored};
    const QByteArray expected = QByteArray(reinterpret_cast<const char *>(record), 4) + tail +
                                QByteArray(reinterpret_cast<const char *>(record + 1), 8);
    EXPECT_EQ(PageFileBytes(), expected);

    std::memset(pageData, 0, sizeof pageData);
    PagesCnt = 0;
    LoadPage();
    EXPECT_EQ(openAtSavedPage(c.openedNatural), c.number);
}

INSTANTIATE_TEST_SUITE_P(
    Table, SavedPositionTest,
    testing::Values(SavedCase{"natural_to_code_value", true, false, 2, 3, 5},
                    SavedCase{"natural_to_code_value_past_nine", true, false, 10, 11, 2},
                    SavedCase{"code_value_to_natural", false, true, 2, 11, 2},
                    SavedCase{"code_value_to_natural_late", false, true, 11, 9, 11},
                    SavedCase{"natural_to_natural", true, true, 4, 5, 7},
                    SavedCase{"natural_last_page", true, false, 11, 12, 3}),
    [](const testing::TestParamInfo<SavedCase> &info) { return info.param.name; });

// The stored states that are no page index start at the first page, and an index past the end
// ends the book, in natural order as in the other.
TEST_F(PageOrderTest, StatesThatAreNoIndexStartAsBefore) {
    for (int32_t state : {kPageFinished, kPageUnread}) {
        SetPageData(kBook, state);
        EXPECT_EQ(openAtSavedPage(true), 1) << state;
    }
    SetPageData(kBook, 12);
    readerSettings.naturalPageOrder = true;
    m_book.setFile(kBook);
    m_book.setSavedPage(12);
    EXPECT_EQ(m_book.currentPosition(), 12u);
}

// A step back stores the code-value index of the page it comes to, as a step forward does.
TEST_F(PageOrderTest, StepsStoreCodeValueIndices) {
    SetPageData(kBook, 5);  // 3.png
    EXPECT_EQ(openAtSavedPage(true), 3);
    ASSERT_EQ(m_book.turn(false, PageVisit::Show).result, 0);  // 2.png
    EXPECT_EQ(GetPageData(kBook).page, 4);
    ASSERT_EQ(m_book.turn(true, PageVisit::Show).result, 0);  // 3.png
    ASSERT_EQ(m_book.turn(true, PageVisit::Show).result, 0);  // 4.png
    EXPECT_EQ(GetPageData(kBook).page, 6);
}

}  // namespace
