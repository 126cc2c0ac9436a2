// The folder list: which entries become rows, the rows kept for a folder that is gone, the full
// path reported for a touched row, and each row's title, icon and reading state.
#include "file_browser.h"

#include <sys/stat.h>

#include <QFile>
#include <QLabel>
#include <QTest>
#include <cstdio>

#include "bundle.h"
#include "comics_folder.h"
#include "page_data.h"
#include "ui_image_and_text_table_cell.h"
#include "ui_window.h"

namespace {

// Extensions are held in lower case and without the period; the empty one stands for names that
// have none, such as README.
const QStringList kApplicationExtensions{"zip", "cbz", ""};

// Keeps every reported path in order, null ones too, so a test can tell how often the delegate was
// called.
struct Reports : FileBrowserDelegate {
    QStringList paths;
    void fileBrowserFileSelected(FileBrowser *, const QString &path) override { paths << path; }
};

std::unique_ptr<FileBrowser> makeBrowser(const QStringList &extensions, const QString &path) {
    auto browser = std::make_unique<FileBrowser>(CGRectMake(0, 0, 320, 412));
    // The extensions are set before the path, so the folder is first read with the filter already
    // in place.
    browser->setExtensions(extensions);
    browser->setPath(path);
    return browser;
}

// Asks for the cell directly, with no old cell to reuse, so no window or drawing is needed. The
// callers own the result and hold it in a unique_ptr. The cast is unchecked and relies on the
// browser making cells of this type.
UIImageAndTextTableCell *cellOf(FileBrowser *browser, int row) {
    auto *cell = browser->tableCellForRowColumn(browser->table(), row, nullptr);
    return static_cast<UIImageAndTextTableCell *>(cell);
}

QImage icon(const char *name) {
    return QImage(BundlePathForResource(QString::fromLatin1(name), "png"));
}

// Both ends of the rectangle count, since QRect's bottom and right are its last row and column: a
// 12 x 12 icon gives 144 pixels. The rectangle must lie within the image.
QColor meanColour(const QImage &image, QRect rect) {
    long sum[3] = {0, 0, 0};
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
        for (int x = rect.left(); x <= rect.right(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            sum[0] += qRed(pixel);
            sum[1] += qGreen(pixel);
            sum[2] += qBlue(pixel);
        }
    }
    // An empty rectangle adds nothing and would divide by zero; with a count of 1 it gives black.
    const long count = std::max(1, rect.width() * rect.height());
    return QColor(int(sum[0] / count), int(sum[1] / count), int(sum[2] / count));
}

// The first row whose name is `name`.
int rowNamed(FileBrowser *browser, const QString &name) {
    return int(browser->files().indexOf(name));
}

}  // namespace

// Qt Test runs each private slot as a test, once for each row of the function of the same name
// ending in _data where there is one. Tests that read a folder make their own ComicsFolder, so
// files and reading positions do not pass from one to the next.
class FileBrowserTest : public QObject {
    Q_OBJECT

private slots:
    // Two null images compare equal, so without the bundle's pictures the icon checks below could
    // pass with nothing loaded.
    void initTestCase() { QVERIFY(!icon("folder").isNull()); }

    void listing_data() {
        QTest::addColumn<QStringList>("entries");
        QTest::addColumn<QStringList>("extensions");
        QTest::addColumn<QStringList>("rows");
        const QStringList mixed{"A.zip",  "b.ZIP", "notes.txt", "Sub/",
                                "Vol.1/", "c.CBZ", "d.cbz.txt", "Mr. X/"};
        // A file's extension is matched without regard to its case, so b.ZIP passes as zip; only
        // the last one counts, which leaves d.cbz.txt out. Folders pass whatever their names. The
        // order ignores case and mixes folders with books: b.ZIP comes before Mr. X.
        QTest::newRow("books of both names and every folder")
            << mixed << kApplicationExtensions
            << QStringList{"A.zip", "b.ZIP", "c.CBZ", "Mr. X", "Sub", "Vol.1"};
        QTest::newRow("no extension list lists every entry")
            << mixed << QStringList{} << QStringList{"A.zip", "b.ZIP",     "c.CBZ", "d.cbz.txt",
                                                     "Mr. X", "notes.txt", "Sub",   "Vol.1"};
        // The list itself is compared as given: A.zip is looked up as zip, which is not ZIP, and
        // only the folders remain.
        QTest::newRow("capitals in the list never match a file")
            << mixed << QStringList{"ZIP", ""} << QStringList{"Mr. X", "Sub", "Vol.1"};
        QTest::newRow("a file without extension is listed")
            << QStringList{"README", "A.zip"} << kApplicationExtensions
            << QStringList{"A.zip", "README"};
        // A leading period neither hides an entry nor starts an extension: .hidden counts as
        // having none, while .cfg.txt ends in txt and is left out.
        QTest::newRow("hidden names")
            << QStringList{".hidden", "._A.zip", ".cfg.txt"} << kApplicationExtensions
            << QStringList{"._A.zip", ".hidden"};
        QTest::newRow("empty folder") << QStringList{} << kApplicationExtensions << QStringList{};
    }
    void listing() {
        QFETCH(QStringList, entries);
        QFETCH(QStringList, extensions);
        QFETCH(QStringList, rows);
        ComicsFolder comics;
        for (const QString &entry : entries) comics.add(entry);
        auto browser = makeBrowser(extensions, ComicPath(""));
        QCOMPARE(browser->files(), rows);
        QCOMPARE(browser->numberOfRowsInTable(browser->table()), rows.size());
        QCOMPARE(browser->table()->numberOfRows(), rows.size());
        // An empty folder says so in one line.
        const auto *note = browser->findChild<QLabel *>();
        QVERIFY(note);
        // The browser is never shown here, so isVisible would be false in any case; isVisibleTo
        // asks whether the note would show if the browser did.
        QCOMPARE(note->isVisibleTo(browser.get()), rows.isEmpty());
        QCOMPARE(note->text(), QString("No books here"));
    }

    // Only the added extension is lower-cased, and that form is looked for in the list. ZiP finds
    // zip and changes nothing, but ZIP set earlier is another string, so zip is added beside it.
    void addExtension_data() {
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<QString>("added");
        QTest::addColumn<QStringList>("after");
        QTest::newRow("lower-cased") << QStringList{} << "CBZ" << QStringList{"cbz"};
        QTest::newRow("already there") << QStringList{"zip"} << "zip" << QStringList{"zip"};
        QTest::newRow("already there in lower case")
            << QStringList{"zip", ""} << "ZiP" << QStringList{"zip", ""};
        QTest::newRow("capitals set before stay")
            << QStringList{"ZIP"} << "zip" << QStringList{"ZIP", "zip"};
        QTest::newRow("the empty extension") << QStringList{"zip"} << "" << QStringList{"zip", ""};
    }
    void addExtension() {
        QFETCH(QStringList, before);
        QFETCH(QString, added);
        QFETCH(QStringList, after);
        FileBrowser browser(CGRectMake(0, 0, 320, 412));
        browser.setExtensions(before);
        browser.addExtension(added);
        QCOMPARE(browser.extensions(), after);
    }

    void missingFolderKeepsThePreviousRows() {
        ComicsFolder comics;
        comics.add("A.zip");
        comics.add("Sub/B.zip");
        auto browser = makeBrowser(kApplicationExtensions, ComicPath(""));
        // The path changes even though the folder is not there; only the rows stay.
        browser->setPath(ComicPath("Gone"));
        QCOMPARE(browser->path(), ComicPath("Gone"));
        QCOMPARE(browser->files(), QStringList({"A.zip", "Sub"}));
        QCOMPARE(browser->table()->numberOfRows(), 2);
        // A path outside the comics folder does not exist either.
        browser->setPath("/etc");
        QCOMPARE(browser->files(), QStringList({"A.zip", "Sub"}));
    }

    void firstPathMissingShowsNoRows() {
        ComicsFolder comics;
        auto browser = makeBrowser(kApplicationExtensions, ComicPath("Gone"));
        QCOMPARE(browser->table()->numberOfRows(), 0);
    }

    void pathThatIsAFileShowsNoRows() {
        ComicsFolder comics;
        comics.add("A.zip");
        auto browser = makeBrowser(kApplicationExtensions, ComicPath(""));
        // Unlike a missing path, one that exists but is no folder clears the rows: A.zip was
        // listed before this call.
        browser->setPath(ComicPath("A.zip"));
        QCOMPARE(browser->table()->numberOfRows(), 0);
    }

    void selectedFileIsNullWithoutSelection() {
        ComicsFolder comics;
        comics.add("A.zip");
        auto browser = makeBrowser(kApplicationExtensions, ComicPath(""));
        QVERIFY(browser->selectedFile().isNull());
        Reports reports;
        browser->setDelegate(&reports);
        // The table reports a selection with no row chosen; the delegate is still called once,
        // with a null path.
        browser->tableRowSelected(browser->table());
        QCOMPARE(reports.paths.size(), 1);
        QVERIFY(reports.paths.first().isNull());
    }

    // Each row gives a folder as it is passed to the browser, the one entry in it, the title
    // expected and the key under which the position is stored. Sub and Sub/ must lead to the same
    // key, with a single slash before the name.
    void cellTitleAndKey_data() {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("key");
        QTest::newRow("comics folder with trailing slash") << ""
                                                           << "A.zip"
                                                           << "A"
                                                           << "/var/mobile/Media/Comic/A.zip";
        QTest::newRow("sub-folder without trailing slash") << "Sub"
                                                           << "A.zip"
                                                           << "A"
                                                           << "/var/mobile/Media/Comic/Sub/A.zip";
        QTest::newRow("sub-folder with trailing slash") << "Sub/"
                                                        << "A.zip"
                                                        << "A"
                                                        << "/var/mobile/Media/Comic/Sub/A.zip";
        // Only the last extension is dropped from the title, while the key keeps the whole name.
        QTest::newRow("periods inside the name") << ""
                                                 << "Part.2.zip"
                                                 << "Part.2"
                                                 << "/var/mobile/Media/Comic/Part.2.zip";
        QTest::newRow("no extension") << ""
                                      << "README"
                                      << "README"
                                      << "/var/mobile/Media/Comic/README";
        QTest::newRow("hidden") << ""
                                << ".hidden"
                                << ".hidden"
                                << "/var/mobile/Media/Comic/.hidden";
        QTest::newRow("Japanese") << ""
                                  << "進撃の巨人 第1巻.zip"
                                  << "進撃の巨人 第1巻"
                                  << "/var/mobile/Media/Comic/進撃の巨人 第1巻.zip";
    }
    // The key is seen through the icon: only a position stored under it marks the book finished.
    void cellTitleAndKey() {
        QFETCH(QString, folder);
        QFETCH(QString, entry);
        QFETCH(QString, title);
        QFETCH(QString, key);
        ComicsFolder comics;
        // Adds the slash only where the folder has none: Sub and Sub/ both give Sub/A.zip, and the
        // empty folder gives A.zip.
        comics.add(folder + (folder.isEmpty() || folder.endsWith('/') ? "" : "/") + entry);
        SetPageData(key.toUtf8().constData(), kPageFinished);
        auto browser = makeBrowser(kApplicationExtensions, ComicPath(folder));
        std::unique_ptr<UIImageAndTextTableCell> cell(cellOf(browser.get(), 0));
        QCOMPARE(cell->title(), title);
        // Had the browser looked under another key, it would have found no entry and shown bookss.
        QCOMPARE(cell->image().imageRef(), icon("booksf"));
    }

    // Three icons cover the states: books for unread, booksf for finished, bookss for anything
    // between. Page 0 and a book with no entry both get bookss; only a stored kPageUnread gives
    // the unread icon.
    void bookIconByPage_data() {
        QTest::addColumn<bool>("stored");
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("icon");
        QTest::newRow("unread") << true << int(kPageUnread) << "books";
        QTest::newRow("finished") << true << int(kPageFinished) << "booksf";
        QTest::newRow("first page") << true << 0 << "bookss";
        QTest::newRow("page 5") << true << 5 << "bookss";
        QTest::newRow("no entry") << false << 0 << "bookss";
    }
    void bookIconByPage() {
        QFETCH(bool, stored);
        QFETCH(int, page);
        QFETCH(QString, icon);
        ComicsFolder comics;
        comics.add("A.zip");
        if (stored) SetPageData("/var/mobile/Media/Comic/A.zip", page);
        auto browser = makeBrowser(kApplicationExtensions, ComicPath(""));
        std::unique_ptr<UIImageAndTextTableCell> cell(cellOf(browser.get(), 0));
        // The leading :: is needed because the fetched variable icon hides the function of that
        // name.
        QCOMPARE(cell->image().imageRef(), ::icon(icon.toLatin1().constData()));
    }

    void folderAndBookRows() {
        ComicsFolder comics;
        comics.add("A.zip");
        comics.add("Sub/");
        auto browser = makeBrowser(kApplicationExtensions, ComicPath(""));
        std::unique_ptr<UIImageAndTextTableCell> book(cellOf(browser.get(), 0));
        std::unique_ptr<UIImageAndTextTableCell> folder(cellOf(browser.get(), 1));
        QCOMPARE(folder->title(), QString("Sub"));
        QVERIFY(folder->showDisclosure());
        QCOMPARE(folder->image().imageRef(), icon("folder"));
        // Both icons start at the same place, but the folder's is 32 points square and the book's
        // 12.
        QCOMPARE(folder->iconImageView()->frame(), CGRectMake(-10, 0, 32, 32));
        QVERIFY(!book->showDisclosure());
        QCOMPARE(book->iconImageView()->frame(), CGRectMake(-10, 0, 12, 12));
    }

    void rowKinds_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("folder");
        QTest::newRow("folder") << "folder" << true;
        QTest::newRow("link to a folder") << "link to folder" << true;
        QTest::newRow("file") << "file" << false;
        QTest::newRow("link to a file") << "link to file" << false;
    }
    // Links are followed: a link to a folder is a folder row; anything else is a book row.
    void rowKinds() {
        QFETCH(QString, kind);
        QFETCH(bool, folder);
        ComicsFolder comics;
        // Both targets are there in every case and have rows of their own, so the row under test
        // is found by name rather than by number.
        comics.add("Target/");
        comics.add("Target.zip");
        if (kind == "folder") comics.add("Entry/");
        // Without an extension, this file is listed only through the empty one in
        // kApplicationExtensions.
        if (kind == "file") comics.add("Entry");
        const QString link = comics.hostPath("Entry");
        if (kind == "link to folder") QVERIFY(QFile::link(comics.hostPath("Target"), link));
        if (kind == "link to file") QVERIFY(QFile::link(comics.hostPath("Target.zip"), link));
        auto browser = makeBrowser(kApplicationExtensions, ComicPath(""));
        const int row = rowNamed(browser.get(), "Entry");
        QVERIFY(row >= 0);
        std::unique_ptr<UIImageAndTextTableCell> cell(cellOf(browser.get(), row));
        QCOMPARE(cell->showDisclosure(), folder);
        QCOMPARE(cell->iconImageView()->frame().size.width, folder ? 32.0f : 12.0f);
        QCOMPARE(cell->image().imageRef(), icon(folder ? "folder" : "bookss"));
    }

    // A link to a drive that is gone is not a book: it gets no row, and its neighbours keep theirs.
    void danglingLinkGetsNoRow() {
        ComicsFolder comics;
        comics.add("a.zip");
        // The link's own name ends in zip, so the extension filter is not what leaves it out.
        QVERIFY(QFile::link(comics.hostPath("Gone"), comics.hostPath("Drive.zip")));
        auto browser = makeBrowser(kApplicationExtensions, ComicPath(""));
        QCOMPARE(browser->files(), QStringList({"a.zip"}));
    }

    // A folder's title is its whole name; a book's drops its extension.
    void titlesOfNamesWithPeriods() {
        ComicsFolder comics;
        for (const char *entry : {"Mr. X/", "Part.2.zip", "Series.cbz", "Vol.1/"})
            comics.add(entry);
        auto browser = makeBrowser(kApplicationExtensions, ComicPath(""));
        QStringList titles;
        for (int row = 0; row < browser->files().size(); ++row) {
            std::unique_ptr<UIImageAndTextTableCell> cell(cellOf(browser.get(), row));
            // The slash marks folder rows, so one comparison checks titles, kinds and order.
            titles << cell->title() + (cell->showDisclosure() ? "/" : "");
        }
        QCOMPARE(titles, QStringList({"Mr. X/", "Part.2", "Series", "Vol.1/"}));
    }

    // The comics folder is shown as "…/Comic/" at start and as "…/Comic" after a way back up:
    // one folder, so it keeps its scroll place; another folder starts at the top.
    void sameFolderKeepsItsScrollPlace() {
        ComicsFolder comics;
        // With Sub there are 31 rows; at 44 points each they make 1364, well over the browser's
        // 412, so an offset of 200 is within reach.
        for (int i = 1; i <= 30; ++i) comics.add(QString("Vol %1.zip").arg(i));
        comics.add("Sub/");
        auto browser = makeBrowser(kApplicationExtensions, ComicPath(""));
        browser->table()->setOffset(200.0f);
        browser->setPath("/var/mobile/Media/Comic");
        QCOMPARE(browser->table()->offset(), 200.0f);
        browser->setPath(ComicPath("Sub"));
        QCOMPARE(browser->table()->offset(), 0.0f);
    }

    // Names the disk gives in Shift JIS or Latin-1: a folder stays a folder, a book is looked up
    // by the bytes of its path, and only the title shows replacement characters.
    void namesThatAreNotUtf8() {
        ComicsFolder comics;
        const QByteArray root = QFile::encodeName(comics.hostPath(""));
        // Made with the system call, since a QString could not carry these bytes to the disk
        // unchanged.
        QCOMPARE(::mkdir((root + "\x8a\xbf").constData(), 0755), 0);
        QFile book(QFile::decodeName(root) + "book");
        QVERIFY(book.open(QIODevice::WriteOnly));
        book.close();
        // Qt creates the file under a plain name, and rename then gives it the byte that is not
        // UTF-8.
        QCOMPARE(::rename((root + "book").constData(), (root + "caf\xe9.zip").constData()), 0);
        SetPageData("/var/mobile/Media/Comic/caf\xe9.zip", kPageFinished);
        auto browser = makeBrowser(kApplicationExtensions, ComicPath(""));
        QCOMPARE(browser->files().size(), 2);
        std::unique_ptr<UIImageAndTextTableCell> bookCell(cellOf(browser.get(), 0));
        // Each byte that cannot be decoded shows as one U+FFFD: one here, two in the folder's name
        // below.
        QCOMPARE(bookCell->title(), QString("caf\uFFFD"));
        QCOMPARE(bookCell->image().imageRef(), icon("booksf"));
        std::unique_ptr<UIImageAndTextTableCell> folderCell(cellOf(browser.get(), 1));
        QCOMPARE(folderCell->title(), QString("\uFFFD\uFFFD"));
        QVERIFY(folderCell->showDisclosure());
    }

    void vanishedEntryIsDrawnAsABook() {
        ComicsFolder comics;
        comics.add("Sub/");
        auto browser = makeBrowser(kApplicationExtensions, ComicPath(""));
        comics.remove("Sub/");
        // The row is kept from the time the folder was read, but its kind is looked up when the
        // cell is made. With nothing on the disk it is no folder, so it is drawn as a book with no
        // stored position.
        std::unique_ptr<UIImageAndTextTableCell> cell(cellOf(browser.get(), 0));
        QVERIFY(!cell->showDisclosure());
        QCOMPARE(cell->image().imageRef(), icon("bookss"));
    }

    void keyThatFitsTheBufferOrNot_data() {
        QTest::addColumn<int>("bytes");
        QTest::addColumn<QString>("icon");
        QTest::newRow("511 bytes and the zero fit") << 511 << "booksf";
        QTest::newRow("512 bytes are shown in progress") << 512 << "bookss";
    }
    // The entry is stored under the first 511 bytes, as a lookup that cut the path short would
    // find it; only a path that fits whole may use it.
    void keyThatFitsTheBufferOrNot() {
        QFETCH(int, bytes);
        QFETCH(QString, icon);
        ComicsFolder comics;
        // Two folders share the length, because common file systems limit one name to 255 bytes.
        const QString folders = QString(200, 'a') + "/" + QString(200, 'b');
        const QString prefix = ComicPath(folders + "/");
        // The prefix takes 24 + 402 = 426 bytes, so for 511 the name is 81 letters and .zip, 85 in
        // all. Everything is ASCII, so characters and bytes agree.
        const QString name = QString(bytes - prefix.size() - 4, 'c') + ".zip";
        comics.add(folders + "/" + name);
        const QByteArray key = (prefix + name).toUtf8();
        QCOMPARE(key.size(), bytes);
        // For 511 bytes this is the whole path; for 512 it lacks the last letter, and a lookup
        // that cut its key would show the book as finished.
        SetPageData(key.left(511).constData(), kPageFinished);
        auto browser = makeBrowser(kApplicationExtensions, ComicPath(folders));
        std::unique_ptr<UIImageAndTextTableCell> cell(cellOf(browser.get(), 0));
        QCOMPARE(cell->image().imageRef(), ::icon(icon.toLatin1().constData()));
    }

    // A taller screen shows more rows: the list follows its window's size.
    void tallerWindowShowsMoreRows() {
        ComicsFolder comics;
        // Twenty books, so row 12 exists and only the window's height decides whether it is drawn.
        for (int n = 10; n < 30; ++n) comics.add(QByteArray::number(n) + ".zip");
        UIWindow window;
        auto *browser = new FileBrowser(CGRectMake(0, 0, 320, 460));
        browser->setExtensions(kApplicationExtensions);
        browser->setPath(ComicPath(""));
        window.setContentView(browser);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const int row = 12;  // 44 points a row: below 460 points, above 640
        // Waits for the first row, or the next check could pass just because nothing had been
        // drawn yet.
        QTRY_VERIFY(browser->table()->visibleCellForRow(0));
        QVERIFY(!browser->table()->visibleCellForRow(row));
        window.resize(320, 640);
        // The resize reaches the list through events, so the check is repeated until the height
        // follows. The list is 20 points shorter than the window, and 620 still takes in the row,
        // which spans 528 to 572.
        QTRY_COMPARE(browser->table()->height(), 620);
        QVERIFY(browser->table()->visibleCellForRow(row));
    }

    // Real clicks through the window on a folder list showing a folder and books in each state.
    void touchedRowIsReportedWithItsFullPath() {
        ComicsFolder comics;
        for (const char *entry : {"Finished.zip", "New.zip", "Reading.zip", "Sub/"}) {
            comics.add(entry);
        }
        SetPageData("/var/mobile/Media/Comic/New.zip", kPageUnread);
        SetPageData("/var/mobile/Media/Comic/Finished.zip", kPageFinished);
        SetPageData("/var/mobile/Media/Comic/Reading.zip", 3);
        UIWindow window;
        auto *browser = new FileBrowser(CGRectMake(0, 0, 320, 460));
        browser->setExtensions(kApplicationExtensions);
        browser->setPath(ComicPath(""));
        Reports reports;
        browser->setDelegate(&reports);
        window.setContentView(browser);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        // The mean colour of each row's icon as drawn: blue, orange, green and the blue folder.
        const QImage shot = window.grab().toImage();
        // Finds the icon of a drawn row and averages the same area of the window's picture. The
        // icon's own coordinates start at its corner, so its place is mapped to the window first.
        const auto iconColour = [&](const char *name) {
            const int row = rowNamed(browser, name);
            const QWidget *icon =
                static_cast<UIImageAndTextTableCell *>(browser->table()->visibleCellForRow(row))
                    ->iconImageView();
            return meanColour(shot, QRect(icon->mapTo(&window, QPoint(0, 0)), icon->size()));
        };
        const QColor unread = iconColour("New.zip");
        const QColor reading = iconColour("Reading.zip");
        const QColor finished = iconColour("Finished.zip");
        const QColor folder = iconColour("Sub");
        // The mean takes in all that is drawn in the icon's area, so the channels are compared by
        // margins instead of with an exact colour.
        QVERIFY(unread.blue() > unread.red() + 60 && unread.blue() > unread.green());
        QVERIFY(reading.red() > reading.blue() + 60 && reading.red() > reading.green());
        QVERIFY(finished.green() > finished.red() + 40 && finished.green() > finished.blue() + 40);
        QVERIFY(folder.blue() > folder.red() + 40);

        const int row = rowNamed(browser, "Reading.zip");
        // rectOfRow is in the table's coordinates, the click in the window's. Sending it to the
        // window's handle lets Qt find the widget under the point, as with a real touch.
        const QPoint centre = browser->table()->rectOfRow(row).center().toPoint();
        QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {},
                          browser->table()->mapTo(&window, centre));
        // One click gives exactly one report, and selectedFile then names the same path.
        QCOMPARE(reports.paths, QStringList{"/var/mobile/Media/Comic/Reading.zip"});
        QCOMPARE(browser->selectedFile(), QString("/var/mobile/Media/Comic/Reading.zip"));
    }
};

// Starts the application object the widgets need and runs the slots. The class is declared in a
// .cpp file, so its moc output is included below.
QTEST_MAIN(FileBrowserTest)
#include "file_browser_test.moc"
