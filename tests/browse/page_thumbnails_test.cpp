// The page list's pictures: made off the main thread while the list is already up, the rows on
// screen first, from the disk cache the second time, and none with the switch off.
#include "page_thumbnails.h"

#include <QtGui/private/qhighdpiscaling_p.h>

#include <QDir>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

#include "comics_folder.h"
#include "page_decoder.h"
#include "page_images.h"
#include "reader_settings.h"
#include "ui_image_and_text_table_cell.h"
#include "ui_window.h"
#include "zip_builder.h"
#include "zip_file_browser.h"

namespace {

constexpr int kPages = 60;

// A text member first (a row that is no image), then the pages, 600 x 900 JPEGs.
QByteArray Book() {
    ZipBuilder zip;
    zip.add("000 notes.txt", "scanned by someone");
    for (int i = 1; i <= kPages; ++i) {
        zip.add(QByteArray::number(100 + i) + ".jpg", MakePage({600, 900}, i, "jpeg"));
    }
    return zip.bytes();
}

}  // namespace

class PageThumbnailsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { m_book = Book(); }
    void init() {
        m_comics = std::make_unique<ComicsFolder>();
        m_comics->add("book.zip", m_book);
        m_cache = std::make_unique<QTemporaryDir>();
        readerSettings = ReaderSettings();
        readerSettings.pageThumbnails = true;
        m_window = std::make_unique<UIWindow>();
        m_browser = new ZipFileBrowser(CGRectMake(0, 0, 320, 460));
        m_window->setContentView(m_browser);
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    }
    void cleanup() {
        m_window.reset();
        m_comics.reset();
        readerSettings = ReaderSettings();
    }

    // The list comes up with its rows at once; their pictures follow, decoded on the worker.
    void rowsGetPicturesWithoutTheMainThreadWaiting() {
        const long long mainThreadDecodes = MainThreadDecodeCount();
        PageThumbnails thumbnails(m_cache->path());
        m_browser->setThumbnails(&thumbnails);
        m_browser->setPath(ComicPath("book.zip"));
        const QList<int> rows = rowsOnScreen();
        QVERIFY(rows.size() >= 9);
        for (int row : rows) QVERIFY(cell(row)->image().isNull());
        QTRY_VERIFY(picturesShown(rows.mid(1)));
        QCOMPARE(MainThreadDecodeCount(), mainThreadDecodes);
        QCOMPARE(cell(1)->image().imageRef().size(), QSize(27, 40));
        QCOMPARE(cell(1)->image().size(), CGSizeMake(27, 40));
        // The text row has no picture, and its title stays in line with the others.
        QVERIFY(cell(0)->image().isNull());
        QCOMPARE(cell(0)->titleRect().left(), cell(1)->titleRect().left());
        QCOMPARE(cell(1)->titleRect().left(), UIImageAndTextTableCell::kContentInset + 20.0 +
                                                  UIImageAndTextTableCell::kTitleGap);
        QCOMPARE(m_browser->table()->rectOfRow(1).height(), 44.0);
    }

    // Scrolled straight to the end: the rows left behind are never made.
    void rowsScrolledAwayCostNothing() {
        PageThumbnails thumbnails(m_cache->path());
        m_browser->setThumbnails(&thumbnails);
        m_browser->setPath(ComicPath("book.zip"));
        m_browser->table()->setOffset(1.0e6f);
        const QList<int> rows = rowsOnScreen();
        QCOMPARE(rows.last(), kPages);
        QTRY_VERIFY(picturesShown(rows));
        QVERIFY(thumbnails.decodedCount() <= m_browser->table()->cellCount());
        QVERIFY(!m_browser->table()->visibleCellForRow(1));
    }

    void theSecondShowingComesFromTheDiskCache() {
        {
            PageThumbnails first(m_cache->path());
            m_browser->setThumbnails(&first);
            m_browser->setPath(ComicPath("book.zip"));
            QTRY_VERIFY(picturesShown(rowsOnScreen().mid(1)));
            m_browser->setThumbnails(nullptr);
        }
        PageThumbnails second(m_cache->path());
        m_browser->setThumbnails(&second);
        m_browser->reloadData();
        const QList<int> rows = rowsOnScreen().mid(1);
        QTRY_VERIFY(picturesShown(rows));
        QCOMPARE(second.decodedCount(), 0);
        QVERIFY(second.cachedCount() >= rows.size());
    }

    // On a screen of twice the pixels, the pictures are made again for them, the same size in
    // points, where the list was.
    void denserScreenRemakesThePictures() {
        PageThumbnails thumbnails(m_cache->path());
        m_browser->setThumbnails(&thumbnails);
        m_browser->setPath(ComicPath("book.zip"));
        m_browser->table()->setOffset(440.0f);
        const QList<int> rows = rowsOnScreen();
        QTRY_VERIFY(picturesShown(rows));
        QScreen *screen = m_window->screen();
        QHighDpiScaling::setScreenFactor(screen, 2.0);
        m_browser->remakePictures();
        QTRY_VERIFY(picturesShown(rows));
        QCOMPARE(rowsOnScreen(), rows);
        // A 2:3 page in the 27 x 40 box: 53 x 80 pixels, 26.5 x 40 points.
        for (int row : rows) {
            QCOMPARE(cell(row)->image().imageRef().size(), QSize(53, 80));
            QCOMPARE(cell(row)->image().size(), CGSizeMake(26.5f, 40));
        }
        QHighDpiScaling::setScreenFactor(screen, 1.0);
    }

    // Off, the rows are the page list's own: no picture, no room kept, nothing decoded or kept.
    void switchedOffTheRowsAreAsBefore() {
        readerSettings.pageThumbnails = false;
        PageThumbnails thumbnails(m_cache->path());
        m_browser->setThumbnails(&thumbnails);
        m_browser->setPath(ComicPath("book.zip"));
        QCoreApplication::processEvents();
        for (int row : rowsOnScreen()) {
            QVERIFY(cell(row)->image().isNull());
            QCOMPARE(cell(row)->titleRect().left(), UIImageAndTextTableCell::kContentInset);
        }
        QCOMPARE(thumbnails.decodedCount() + thumbnails.cachedCount(), 0);
        QVERIFY(QDir(m_cache->path()).isEmpty());
    }

private:
    UIImageAndTextTableCell *cell(int row) const {
        return qobject_cast<UIImageAndTextTableCell *>(m_browser->table()->visibleCellForRow(row));
    }
    QList<int> rowsOnScreen() const {
        QList<int> rows;
        const UITable *table = m_browser->table();
        for (int row = 0; row < table->numberOfRows(); ++row) {
            if (table->rectOfRow(row).intersects(QRectF(table->rect()))) rows << row;
        }
        return rows;
    }
    bool picturesShown(const QList<int> &rows) const {
        for (int row : rows) {
            if (!cell(row) || cell(row)->image().isNull()) return false;
        }
        return true;
    }

    QByteArray m_book;
    std::unique_ptr<ComicsFolder> m_comics;
    std::unique_ptr<QTemporaryDir> m_cache;
    std::unique_ptr<UIWindow> m_window;
    ZipFileBrowser *m_browser = nullptr;
};

QTEST_MAIN(PageThumbnailsTest)
#include "page_thumbnails_test.moc"
