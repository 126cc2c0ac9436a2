// The image-and-text row: icon placed from its frame, titles elided to fit, Japanese titles
// drawn with real glyphs.
#include "ui_image_and_text_table_cell.h"

#include <QTest>
#include <QTextLayout>

namespace {

// The 64-point square is larger than the 32 and 12 point frames used in the placement test, so a
// cell that drew it at its own size would not match the frame.
UIImage squareImage(QColor colour) {
    QImage image(64, 64, QImage::Format_ARGB32_Premultiplied);
    image.fill(colour);
    return UIImage(image);
}

// The caller owns the cell. Its height of 43 stands unless the test sets another frame, as the
// icon test does to get even margins.
std::unique_ptr<UIImageAndTextTableCell> makeCell(const QString &title) {
    auto cell = std::make_unique<UIImageAndTextTableCell>();
    cell->setFrame(CGRectMake(0, 0, 320, 43));
    cell->setTitle(title);
    return cell;
}

// Has to match the font the cell draws its title with, since widths measured with it are compared
// with the cell's titleRect().
QFont titleFont() {
    QFont font;
    font.setPixelSize(UIImageAndTextTableCell::kTitlePixelSize);
    font.setBold(true);
    return font;
}

}  // namespace

// Qt Test runs each private slot as a test and calls it once for each row of the matching _data
// slot. The tests share no cell, so their order does not matter.
class UIImageAndTextTableCellTest : public QObject {
    Q_OBJECT

private slots:
    void iconIsPlacedFromItsFrame_data() {
        QTest::addColumn<CGRect>("frame");
        QTest::addColumn<QRect>("placed");
        // The height of 44 set in the test centres the icon: (44 - 32) / 2 = 6 here and (44 - 12)
        // / 2 = 16 in the next row. The x of -10 ends up at 10, a shift of 20.
        QTest::newRow("folder icon") << CGRectMake(-10, 0, 32, 32) << QRect(10, 6, 32, 32);
        QTest::newRow("book icon") << CGRectMake(-10, 0, 12, 12) << QRect(10, 16, 12, 12);
    }
    void iconIsPlacedFromItsFrame() {
        QFETCH(CGRect, frame);
        QFETCH(QRect, placed);
        auto cell = makeCell("A");
        cell->setFrame(CGRectMake(0, 0, 320, 44));
        cell->setImage(squareImage(Qt::red));
        cell->iconImageView()->setFrame(frame);
        // frame() must hand back what was set, even though geometry(), the real place of the
        // widget, differs from it.
        QCOMPARE(cell->iconImageView()->frame(), frame);
        QCOMPARE(cell->iconImageView()->geometry(), placed);
        const QImage shot = cell->grab().toImage();
        QCOMPARE(QColor(shot.pixel(placed.center())), QColor(Qt::red));
        QVERIFY(cell->titleRect().left() > placed.right());
    }

    void longTitleIsElided_data() {
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("disclosure");
        QTest::addColumn<bool>("elided");
        QTest::newRow("short") << "Vol 1" << false << false;
        // Sixty of a wide letter cannot fit in a row 320 wide, so the outcome does not hinge on
        // the exact font.
        QTest::newRow("long") << QString(60, 'W') << false << true;
        QTest::newRow("long beside a disclosure mark") << QString(60, 'W') << true << true;
        QTest::newRow("long Japanese") << QString(40, QChar(0x6f2b)) << false << true;
    }
    void longTitleIsElided() {
        QFETCH(QString, title);
        QFETCH(bool, disclosure);
        QFETCH(bool, elided);
        auto cell = makeCell(title);
        cell->setShowDisclosure(disclosure);
        QCOMPARE(cell->shownTitle() != title, elided);
        // With no elide mode set, the ellipsis (U+2026) replaces the end of the title.
        if (elided) QVERIFY(cell->shownTitle().endsWith(QChar(0x2026)));
        // The width is measured on the shortened title, ellipsis included, so cutting too little
        // fails here.
        QVERIFY(QFontMetricsF(titleFont()).horizontalAdvance(cell->shownTitle()) <=
                cell->titleRect().width());
        QVERIFY(cell->titleRect().right() < (disclosure ? 300 : 315));
    }

    // Set to elide in the middle, a long series name keeps its volume number.
    void middleElisionKeepsTheEnd() {
        // Three times 39 characters plus the 6 of "Vol 12" make 123, far more than one row holds.
        const QString title =
            QString("A long series name that goes on and on ").repeated(3) + "Vol 12";
        auto cell = makeCell(title);
        cell->setTitleElideMode(Qt::ElideMiddle);
        QVERIFY(cell->shownTitle().contains(QChar(0x2026)));
        QVERIFY(cell->shownTitle().endsWith("Vol 12"));
        QVERIFY(cell->shownTitle().startsWith("A long"));
    }

    // Every glyph of a Japanese title comes from a font that has it (glyph 0 would be a box).
    void japaneseTitleHasRealGlyphs() {
        QTextLayout layout(QStringLiteral("進撃の巨人 第1巻"), titleFont());
        layout.beginLayout();
        layout.createLine();
        layout.endLayout();
        int glyphs = 0;
        // Qt splits a line into one run per font, so a title drawn partly with a fallback font
        // gives several runs. A glyph index has meaning only within the font of its run.
        for (const QGlyphRun &run : layout.glyphRuns()) {
            for (quint32 index : run.glyphIndexes()) {
                QVERIFY(index != 0);
                ++glyphs;
            }
        }
        // Five characters, a space and three more make 9; the space counts as a glyph too.
        QCOMPARE(glyphs, 9);
        // And the cell draws them: two different titles give two different rows.
        const QImage first = makeCell(QStringLiteral("漫画"))->grab().toImage();
        const QImage second = makeCell(QStringLiteral("日本"))->grab().toImage();
        QVERIFY(first != second);
    }

    void selectedCellIsHighlighted() {
        auto cell = makeCell("A");
        // The point lies far to the right of the one-letter title, so it samples the background
        // and not the text.
        const QColor plain = cell->grab().toImage().pixel(300, 20);
        cell->setSelected(true);
        const QColor highlighted = cell->grab().toImage().pixel(300, 20);
        QCOMPARE(plain, QColor(Qt::white));
        // White has equal red and blue, so a row left plain gives a difference of 0 and fails.
        QVERIFY(highlighted.blue() > highlighted.red() + 100);
    }
};

// Supplies main(). The .moc include after it is needed because the Q_OBJECT class is defined in a
// .cpp file.
QTEST_MAIN(UIImageAndTextTableCellTest)
#include "ui_image_and_text_table_cell_test.moc"
