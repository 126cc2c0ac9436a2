// The page list of an archive: which members become rows and in what order, their titles, and
// the page index reported for a touched row.
#include "zip_file_browser.h"

#include <QTest>

#include "comics_folder.h"
#include "page_list.h"
#include "reader_settings.h"
#include "ui_image_and_text_table_cell.h"
#include "ui_window.h"
#include "zip_builder.h"

namespace {

// Keeps the reported rows in the order they arrive, so a comparison with a list checks how many
// reports came as well as their values.
struct Reports : ZipFileBrowserDelegate {
    QList<int> rows;
    void zipFileBrowserFileSelected(ZipFileBrowser *, int row) override { rows << row; }
};

// Asks the browser for its cells directly, as the table would, so the titles can be read without a
// window and for rows that would be off screen.
QStringList titlesOf(ZipFileBrowser &browser) {
    QStringList titles;
    for (int row = 0; row < browser.numberOfRowsInTable(browser.table()); ++row) {
        // The null argument means no old cell is offered for reuse. The caller owns the returned
        // cell, so it is freed on each pass.
        std::unique_ptr<UITableCell> cell(
            browser.tableCellForRowColumn(browser.table(), row, nullptr));
        // The cast is unchecked: it holds only while the browser makes this cell type for its
        // rows.
        titles << static_cast<UIImageAndTextTableCell *>(cell.get())->title();
    }
    return titles;
}

// The name alone decides the kind of member: a trailing slash makes a folder entry, an ending of
// "empty.txt" a file of no bytes, and anything else a file with some content. Members are written
// in the order given, so a test can store them unsorted.
ZipBuilder archiveOf(const QList<QByteArray> &members) {
    ZipBuilder zip;
    for (const QByteArray &name : members) {
        if (name.endsWith('/')) {
            zip.addFolder(name);
        } else {
            zip.add(name, name.endsWith("empty.txt") ? QByteArray() : "page " + name);
        }
    }
    return zip;
}

}  // namespace

class ZipFileBrowserTest : public QObject {
    Q_OBJECT

private slots:
    void rows_data() {
        QTest::addColumn<QList<QByteArray>>("members");
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QStringList>("titles");
        QTest::newRow("folder entry and empty member left out")
            << QList<QByteArray>{"pics/", "pics/02.jpg", "pics/01.jpg", "pics/empty.txt"}
            << QStringList{"pics/01.jpg", "pics/02.jpg"} << QStringList{"01.jpg", "02.jpg"};
        // Capitals sort before small letters, and digits are compared one by one: "Page10"
        // precedes "Page2" because '1' is below '2'. This needs the page order setting at its
        // default, which rows() leaves alone.
        QTest::newRow("plain code order")
            << QList<QByteArray>{"page1.jpg", "Page2.jpg", "Page10.jpg"}
            << QStringList{"Page10.jpg", "Page2.jpg", "page1.jpg"}
            << QStringList{"Page10.jpg", "Page2.jpg", "page1.jpg"};
        QTest::newRow("a non-empty text member is a page")
            << QList<QByteArray>{"notes.txt", "01.jpg"} << QStringList{"01.jpg", "notes.txt"}
            << QStringList{"01.jpg", "notes.txt"};
        QTest::newRow("same last component in two folders")
            << QList<QByteArray>{"b/01.jpg", "a/01.jpg"} << QStringList{"a/01.jpg", "b/01.jpg"}
            << QStringList{"01.jpg", "01.jpg"};
        // The four bytes are two Shift JIS characters. The last, 0x7b, is also an ASCII code, so
        // the name must be decoded in pairs and not byte by byte.
        QTest::newRow("Shift JIS name") << QList<QByteArray>{"\x93\xfa\x96\x7b/01.jpg"}
                                        << QStringList{"日本/01.jpg"} << QStringList{"01.jpg"};
        // The stored name is 2 + 600 + 4 = 606 bytes, and neither the file name nor the title may
        // be cut.
        QTest::newRow("name longer than 512 bytes")
            << QList<QByteArray>{"d/" + QByteArray(600, 'x') + ".jpg"}
            << QStringList{"d/" + QString(600, 'x') + ".jpg"}
            << QStringList{QString(600, 'x') + ".jpg"};
        QTest::newRow("no members") << QList<QByteArray>{} << QStringList{} << QStringList{};
    }
    void rows() {
        QFETCH(QList<QByteArray>, members);
        QFETCH(QStringList, files);
        QFETCH(QStringList, titles);
        ComicsFolder comics;
        QVERIFY(archiveOf(members).write(comics.hostPath("book.zip")));
        ZipFileBrowser browser(CGRectMake(0, 0, 320, 412));
        browser.setPath(ComicPath("book.zip"));
        QCOMPARE(browser.files(), files);
        QCOMPARE(titlesOf(browser), titles);
        QCOMPARE(browser.table()->numberOfRows(), files.size());
    }

    // A row index is the viewer's page index of the same member, in either order.
    void rowsAreTheBooksPageList_data() {
        QTest::addColumn<bool>("natural");
        QTest::addColumn<QStringList>("files");
        // The two orders differ in one place: 'B' (0x42) is below 'a' (0x61) by code value, while
        // the natural order puts a.jpg before B.jpg.
        QTest::newRow("code values")
            << false << QStringList{"1.JPG", "2.jpg", "B.jpg", "a.jpg", "x/10.jpg"};
        QTest::newRow("natural") << true
                                 << QStringList{"1.JPG", "2.jpg", "a.jpg", "B.jpg", "x/10.jpg"};
    }
    void rowsAreTheBooksPageList() {
        QFETCH(bool, natural);
        QFETCH(QStringList, files);
        // Set before setPath(), since the list is put in order when the book is read.
        readerSettings.naturalPageOrder = natural;
        ComicsFolder comics;
        const QList<QByteArray> members{"x/10.jpg", "2.jpg", "B.jpg", "a.jpg", "x/", "1.JPG"};
        QVERIFY(archiveOf(members).write(comics.hostPath("book.zip")));
        ZipFileBrowser browser(CGRectMake(0, 0, 320, 412));
        browser.setPath(ComicPath("book.zip"));
        const std::unique_ptr<Archive> zipfile = OpenBookArchive(ComicPath("book.zip"));
        QVERIFY(zipfile);
        QStringList pages;
        // The expected names come from reading the book separately from the browser. Comparing
        // with the literal list as well catches a mistake that both readings share.
        for (const BookPage &page : ReadPageSequence(*zipfile, ChosenPageOrder()).pages) {
            pages << page.name;
        }
        QCOMPARE(browser.files(), pages);
        QCOMPARE(browser.files(), files);
        // The settings are global and outlive this test, so the defaults are put back for the next
        // one.
        readerSettings = ReaderSettings();
    }

    void unreadableArchiveGivesNoRows_data() {
        QTest::addColumn<QString>("entry");
        QTest::newRow("not a zip archive") << "text.zip";
        QTest::newRow("truncated archive") << "cut.zip";
        QTest::newRow("a folder") << "Sub";
        QTest::newRow("missing") << "gone.zip";
        QTest::newRow("outside the comics folder") << "../outside.zip";
    }
    void unreadableArchiveGivesNoRows() {
        QFETCH(QString, entry);
        ComicsFolder comics;
        comics.add("text.zip", "this is not an archive");
        // A zip's directory is at its end, so the first 40 bytes hold little more than the first
        // member's header (30 bytes and a 6 byte name).
        comics.add("cut.zip", archiveOf({"01.jpg", "02.jpg"}).bytes().left(40));
        comics.add("Sub/");
        QVERIFY(archiveOf({"01.jpg"}).write(comics.hostPath("good.zip")));
        ZipFileBrowser browser(CGRectMake(0, 0, 320, 412));
        // A good book is loaded first, so the zero rows below show that the old list was dropped,
        // not merely that none was ever filled.
        browser.setPath(ComicPath("good.zip"));
        QCOMPARE(browser.table()->numberOfRows(), 1);
        browser.setPath(ComicPath(entry));
        QCOMPARE(browser.files(), QStringList());
        QCOMPARE(browser.table()->numberOfRows(), 0);
    }

    void nothingSelectedReportsMinusOne() {
        ZipFileBrowser browser(CGRectMake(0, 0, 320, 412));
        Reports reports;
        browser.setDelegate(&reports);
        browser.tableRowSelected(browser.table());
        // The delegate is still called when no row is selected, so it must be ready for -1 as an
        // index.
        QCOMPARE(reports.rows, QList<int>{-1});
    }

    void touchedRowIsReportedByItsIndex() {
        ComicsFolder comics;
        // Row and member positions differ here: pics/01.jpg is the third member stored but row 0,
        // so the report has to count rows.
        QVERIFY(archiveOf({"pics/", "pics/02.jpg", "pics/01.jpg", "pics/empty.txt"})
                    .write(comics.hostPath("book.zip")));
        UIWindow window;
        auto *browser = new ZipFileBrowser(CGRectMake(0, 0, 320, 460));
        browser->setPath(ComicPath("book.zip"));
        Reports reports;
        browser->setDelegate(&reports);
        window.setContentView(browser);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        for (int row : {0, 1}) {
            // The row's rectangle is in the table's coordinates, while the click goes to the
            // window, hence the mapping.
            const QPoint centre = browser->table()->rectOfRow(row).center().toPoint();
            QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {},
                              browser->table()->mapTo(&window, centre));
        }
        QCOMPARE(reports.rows, QList<int>({0, 1}));
    }
};

QTEST_MAIN(ZipFileBrowserTest)
#include "zip_file_browser_test.moc"
