// How far a book is read, under its title in the folder list: its pages counted once on a
// worker, again when the file changes; and the book that follows another in its folder.

#include <QSignalSpy>
#include <QTest>

#include "comics_folder.h"
#include "file_browser.h"
#include "next_book.h"
#include "page_counts.h"
#include "page_data.h"
#include "page_images.h"
#include "reader_settings.h"
#include "ui_image_and_text_table_cell.h"
#include "zip_builder.h"

namespace {

const QStringList kApplicationExtensions{"zip", "cbz", ""};

// The numbers are not padded, so the two page orders differ from eleven pages on: by code value
// 10.png comes straight after 1.png, by natural order after 9.png.
QByteArray bookOfPages(int pages) {
    ZipBuilder zip;
    for (int i = 0; i < pages; ++i)
        zip.add(QByteArray::number(i) + ".png", MakePage({20, 30}, i, "png"));
    return zip.bytes();
}

}  // namespace

class BookProgressTest : public QObject {
    Q_OBJECT
private slots:
    void init() {
        // The folder comes first, since making it maps the paths and empties the position table
        // that the tests then fill.
        m_folder = std::make_unique<ComicsFolder>();
        m_counts = std::make_unique<PageCounts>();
        m_browser = std::make_unique<FileBrowser>(CGRectMake(0, 0, 320, 412));
        m_browser->setExtensions(kApplicationExtensions);
        m_browser->setPageCounts(m_counts.get());
    }
    void cleanup() {
        // The browser holds a plain pointer to the counts, so it goes before them, and the folder
        // both read from goes last.
        m_browser.reset();
        m_counts.reset();
        m_folder.reset();
    }

    void bookInProgressShowsHowFarOnceCounted() {
        m_folder->add("Alpha.zip", bookOfPages(4));
        // Stored pages count from zero, so 1 is the second page and the progress is (1 + 1) / 4 =
        // 0.5.
        SetPageData(ComicPath("Alpha.zip").toUtf8().constData(), 1);
        showFolder();
        QSignalSpy counted(m_counts.get(), &PageCounts::counted);
        // The count arrives from a worker, so this runs the event loop until the cell shows it or
        // the wait times out.
        QTRY_COMPARE(cell(0)->progress(), 0.5f);  // page 2 of 4
        QCOMPARE(m_counts->countsMade(), 1);
        m_browser->reloadData();
        // A plain compare with no waiting: a count that went back to the worker would not be here
        // yet.
        QCOMPARE(cell(0)->progress(), 0.5f);  // known at once the second time
        QCOMPARE(m_counts->countsMade(), 1);
    }

    // The page stored is the third in code-value order, 10.png; read in natural order it is the
    // eleventh of twelve.
    void progressFollowsTheOrderPagesAreReadIn_data() {
        QTest::addColumn<bool>("natural");
        QTest::addColumn<float>("progress");
        // Index 2 gives (2 + 1) / 12 = 0.25. In natural order the same 10.png has index 10, which
        // gives 11 / 12.
        QTest::newRow("code_values") << false << 0.25f;
        QTest::newRow("natural") << true << 11.0f / 12.0f;
    }
    void progressFollowsTheOrderPagesAreReadIn() {
        QFETCH(bool, natural);
        QFETCH(float, progress);
        readerSettings.naturalPageOrder = natural;
        m_folder->add("Alpha.zip", bookOfPages(12));
        SetPageData(ComicPath("Alpha.zip").toUtf8().constData(), 2);
        showFolder();
        QTRY_COMPARE(cell(0)->progress(), progress);
        // The settings are global, so without this the next test would start with this row's page
        // order.
        readerSettings = ReaderSettings();
    }

    // Progress is shown only for a book with a stored page. The two marks and a book with no entry
    // give -1, and the file is not even opened for counting.
    void otherStatesShowNoLine_data() {
        QTest::addColumn<int>("page");
        QTest::newRow("unread") << int(kPageUnread);
        QTest::newRow("finished") << int(kPageFinished);
    }
    void otherStatesShowNoLine() {
        QFETCH(int, page);
        m_folder->add("Alpha.zip", bookOfPages(4));
        m_folder->add("Beta.zip", bookOfPages(4));  // no entry at all
        SetPageData(ComicPath("Alpha.zip").toUtf8().constData(), page);
        showFolder();
        // Nothing is expected to happen, so there is no signal to wait for. The pause gives a
        // count started by mistake the time to show up in the checks below.
        QTest::qWait(200);
        QCOMPARE(cell(0)->progress(), -1.0f);
        QCOMPARE(cell(1)->progress(), -1.0f);
        QCOMPARE(m_counts->countsMade(), 0);
    }

    void changedFileIsCountedAgain() {
        m_folder->add("Alpha.zip", bookOfPages(4));
        SetPageData(ComicPath("Alpha.zip").toUtf8().constData(), 1);
        showFolder();
        QTRY_COMPARE(cell(0)->progress(), 0.5f);
        // Adding the same name again overwrites the file. The stored page stays at 1, so the
        // progress falls from 2 of 4 to 2 of 8.
        m_folder->add("Alpha.zip", bookOfPages(8));
        m_browser->reloadData();
        QTRY_COMPARE(cell(0)->progress(), 0.25f);
        QCOMPARE(m_counts->countsMade(), 2);
    }

    // After A.zip the folder B and then C.cbz follow, and the folder is passed over. After c10.zip
    // only notes.txt is left, so there is no next book; a name that is not in the folder has none
    // either.
    void nextBookInFolder_data() {
        QTest::addColumn<QString>("book");
        QTest::addColumn<QString>("next");
        QTest::newRow("past_a_folder_and_a_text") << "A.zip" << ComicPath("C.cbz");
        QTest::newRow("natural_order") << "C.cbz" << ComicPath("c10.zip");
        QTest::newRow("last_book") << "c10.zip" << QString();
        QTest::newRow("book_gone") << "Gone.zip" << QString();
    }
    void nextBookInFolder() {
        QFETCH(QString, book);
        QFETCH(QString, next);
        // The files hold the word "book" and not a zip, so the answer has to come from names
        // alone.
        for (const char *entry : {"A.zip", "B/", "C.cbz", "c10.zip", "notes.txt"}) {
            m_folder->add(entry);
        }
        QCOMPARE(NextBookInFolder(ComicPath(book), kApplicationExtensions), next);
    }

private:
    // The tests read cells through visibleCellForRow, so the list has to be on screen before they
    // ask for one.
    void showFolder() {
        m_browser->setPath(ComicPath(""));
        m_browser->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_browser.get()));
    }
    // Null when the row has no cell at the moment, or one of another type.
    UIImageAndTextTableCell *cell(int row) {
        return qobject_cast<UIImageAndTextTableCell *>(m_browser->table()->visibleCellForRow(row));
    }

    // Members are destroyed in reverse order, so this order lets the browser go first, as in
    // cleanup().
    std::unique_ptr<ComicsFolder> m_folder;
    std::unique_ptr<PageCounts> m_counts;
    std::unique_ptr<FileBrowser> m_browser;
};

QTEST_MAIN(BookProgressTest)
#include "book_progress_test.moc"
