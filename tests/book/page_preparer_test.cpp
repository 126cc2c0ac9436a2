// The worker that prepares a page, without a window: a page asked for arrives, one that is no
// longer wanted when it is done is dropped, and the worker can be shut down while it decodes.

#include "page_preparer.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "page_images.h"
#include "page_list.h"
#include "panel_pages.h"
#include "zip_builder.h"

namespace {

class PagePreparerTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        m_path = m_dir.filePath("book.zip");
        ASSERT_TRUE(writeBook(m_path));
        m_book = BookFile::open(QFile::encodeName(m_path));
        ASSERT_TRUE(m_book);
        m_pages = ReadPageList(*OpenArchive(*m_book));
        ASSERT_EQ(m_pages.size(), 4u);
    }

    static bool writeBook(const QString &path) {
        ZipBuilder zip;
        zip.add("1.png", MakePage({100, 150}, 1, "png"));
        zip.add("2.png", MakePage({120, 150}, 2, "png"));
        zip.add("3.jpg", MakePage({4000, 6000}, 3, "jpeg"));  // slow enough to be under way
        zip.add("4.txt", "not a picture\n");
        return zip.write(path);
    }
    PreparedFor key(uint32_t page) const { return {1, page, 1, false, 1.0, 0.0f}; }
    void prepare(PagePreparer &preparer, uint32_t page) {
        preparer.prepare(m_book, m_pages[page], key(page), {1, false, {320, 480}, 1.0, 0.0f});
    }

    QTemporaryDir m_dir;
    QString m_path;
    std::shared_ptr<const BookFile> m_book;
    std::vector<BookPage> m_pages;
};

TEST_F(PagePreparerTest, APageAskedForArrives) {
    PagePreparer preparer;
    int prepared = 0;
    QObject::connect(&preparer, &PagePreparer::prepared, [&] { ++prepared; });
    prepare(preparer, 1);
    EXPECT_TRUE(preparer.isBusy());
    ASSERT_TRUE(QTest::qWaitFor([&] { return prepared == 1; }));
    EXPECT_TRUE(preparer.holdsPage(key(1)));
    std::optional<PreparedPage> page = preparer.take(key(1));
    ASSERT_TRUE(page);
    EXPECT_EQ(page->status, PageReadStatus::Read);
    EXPECT_EQ(page->image.ownSize, CGSizeMake(120, 150));
    EXPECT_FALSE(preparer.take(key(1)));  // handed over once
}

TEST_F(PagePreparerTest, APageThatIsNoImageIsKnownAsSuch) {
    PagePreparer preparer;
    prepare(preparer, 3);
    ASSERT_TRUE(QTest::qWaitFor([&] { return preparer.knowsNotImage(key(3)); }));
    EXPECT_FALSE(preparer.holdsPage(key(3)));
    EXPECT_EQ(preparer.take(key(3))->status, PageReadStatus::NoSignature);
}

TEST_F(PagePreparerTest, APageNoLongerWantedIsDropped) {
    PagePreparer preparer;
    prepare(preparer, 2);
    prepare(preparer, 0);  // asked while page 2 is under way: it is dropped when it is done
    ASSERT_TRUE(QTest::qWaitFor([&] { return preparer.holdsPage(key(0)); }));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !preparer.isBusy(); }));
    EXPECT_FALSE(preparer.holdsPage(key(2)));
    EXPECT_FALSE(preparer.take(key(2)));
    // Asking for another page drops the page held.
    prepare(preparer, 1);
    EXPECT_FALSE(preparer.holdsPage(key(0)));
    // And clearing drops what is under way.
    preparer.clear();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !preparer.isBusy(); }));
    EXPECT_FALSE(preparer.holdsAnything());
}

// The worker finds a page's panels in the order of the book's reading direction.
TEST_F(PagePreparerTest, PanelsComeInTheBooksReadingDirection) {
    const QImage page = DrawFramedPanels(
        {600, 400}, {QPolygonF(QRectF(20, 20, 270, 360)), QPolygonF(QRectF(310, 20, 270, 360))});
    ZipBuilder zip;
    zip.add("1.png", EncodeImage(page, "png"));
    ASSERT_TRUE(zip.write(m_dir.filePath("panels.zip")));
    const std::shared_ptr<const BookFile> book =
        BookFile::open(QFile::encodeName(m_dir.filePath("panels.zip")));
    const BookPage member = ReadPageList(*OpenArchive(*book)).at(0);
    for (const ReadingDirection direction :
         {ReadingDirection::RightToLeft, ReadingDirection::LeftToRight}) {
        PagePreparer preparer;
        PreparedFor want = key(0);
        want.panels = true;
        want.direction = direction;
        preparer.prepare(book, member, want, {1, false, {320, 480}, 1.0, 0.0f});
        ASSERT_TRUE(QTest::qWaitFor([&] { return preparer.holdsPage(want); }));
        const std::optional<PagePanels> panels = preparer.take(want)->panels;
        ASSERT_TRUE(panels && panels->size() == 2);
        const bool rightFirst = panels->at(0).left() > panels->at(1).left();
        EXPECT_EQ(rightFirst, direction == ReadingDirection::RightToLeft);
    }
}

// The worker reads the file the book was opened on: a book whose name is given to another
// archive, or to a pipe nobody writes to, while it is open reads on as it was, and never waits.
TEST_F(PagePreparerTest, ReadsTheFileOpenedWhateverItsNameBecomes) {
    for (const bool pipe : {false, true}) {
        SCOPED_TRACE(pipe ? "pipe" : "another archive");
        const QString path = m_dir.filePath(pipe ? "piped.zip" : "swapped.zip");
        ASSERT_TRUE(writeBook(path));
        const std::shared_ptr<const BookFile> opened = BookFile::open(QFile::encodeName(path));
        ASSERT_TRUE(opened);
        ASSERT_TRUE(QFile::remove(path));
        if (pipe) {
            ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
            EXPECT_FALSE(BookFile::open(QFile::encodeName(path)));  // at once, and refused
        } else {
            ASSERT_TRUE(ZipBuilder().add("2.png", MakePage({999, 150}, 9, "png")).write(path));
        }
        PagePreparer preparer;
        preparer.prepare(opened, m_pages[1], key(1), {1, false, {320, 480}, 1.0, 0.0f});
        ASSERT_TRUE(QTest::qWaitFor([&] { return preparer.holdsPage(key(1)); }));
        EXPECT_EQ(preparer.take(key(1))->image.ownSize, CGSizeMake(120, 150));
    }
}

TEST_F(PagePreparerTest, ShutsDownWhileBusy) {
    auto preparer = std::make_unique<PagePreparer>();
    prepare(*preparer, 2);
    ASSERT_TRUE(preparer->isBusy());
    preparer.reset();                   // waits for the decode under way, then stops the worker
    QCoreApplication::processEvents();  // the late result finds no preparer, and nothing breaks
    SUCCEED();
}

}  // namespace
