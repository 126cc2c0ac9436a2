/*
 * Writes small books into a temporary directory, has WriteBookPanels list their panels to a C
 * stream, and reads that stream back as one JSON object a line. The boxes are then compared with
 * the panels that were drawn, in the pixels of the page as stored. A book that cannot be opened
 * must leave the stream empty.
 */
#include "panel_listing.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <cstdio>

#include "page_images.h"
#include "panel_pages.h"
#include "zip_builder.h"

namespace {

// The lines written for `book`, each parsed.
std::vector<QJsonObject> listing(const ZipBuilder &book, ReadingDirection direction) {
    QTemporaryDir dir;
    const QString path = dir.filePath("book.cbz");
    EXPECT_TRUE(book.write(path));
    std::FILE *out = std::tmpfile();
    EXPECT_TRUE(WriteBookPanels(QFile::encodeName(path), direction, out));
    // The writing left the position at the end, and C requires a repositioning between writing a
    // stream and reading it.
    std::rewind(out);
    std::vector<QJsonObject> lines;
    // A line must fit in here with its newline: fgets would hand over a longer one in pieces, and
    // no piece would parse.
    char buffer[65536];
    while (std::fgets(buffer, sizeof buffer, out))
        lines.push_back(QJsonDocument::fromJson(buffer).object());
    std::fclose(out);
    return lines;
}

QRect box(const QJsonValue &value) {
    const QJsonArray a = value.toArray();
    return QRect(a[0].toInt(), a[1].toInt(), a[2].toInt(), a[3].toInt());
}

TEST(PanelListing, GivesEachPagesPanelsInItsOwnPixels) {
    // A page larger than the size limit is decoded smaller; its boxes come back in its pixels.
    PanelPage large = DrawPanelPage(PanelPageKind::Grid, 3);
    large.image = large.image.scaled(large.image.size() * 2);
    // Position and size are doubled apart because QRect's right edge is left + width - 1: for x 10
    // and width 20 it is 29, and doubling that gives 58 where the doubled box ends at 59.
    for (QRect &panel : large.panels) panel = QRect(panel.topLeft() * 2, panel.size() * 2);
    ZipBuilder book;
    book.add("1.png", EncodeImage(large.image, "png"));
    book.add("2.txt", "not a page");
    book.add("3.png", EncodeImage(DrawFramedPanels({300, 450}, {}), "png"));
    const std::vector<QJsonObject> lines = listing(
        book, large.rightToLeft ? ReadingDirection::RightToLeft : ReadingDirection::LeftToRight);
    ASSERT_EQ(lines.size(), 2u);

    EXPECT_EQ(lines[0]["page"].toInt(), 0);
    EXPECT_EQ(lines[0]["width"].toInt(), large.image.width());
    EXPECT_EQ(lines[0]["height"].toInt(), large.image.height());
    const QJsonArray panels = lines[0]["panels"].toArray();
    // Stops the test on a mismatch, as the loop below indexes the drawn panels by the listed ones.
    ASSERT_EQ(size_t(panels.size()), large.panels.size());
    for (qsizetype i = 0; i < panels.size(); ++i)
        EXPECT_GE(IntersectionOverUnion(box(panels[i]), large.panels[size_t(i)]), 0.9) << i;

    // The text member is no page; the blank page is one panel, the whole page.
    EXPECT_EQ(lines[1]["page"].toInt(), 2);
    const QJsonArray whole{QJsonArray{0, 0, 300, 450}};
    EXPECT_EQ(lines[1]["panels"].toArray(), whole);
}

TEST(PanelListing, ABookThatDoesNotOpenWritesNothing) {
    std::FILE *out = std::tmpfile();
    EXPECT_FALSE(WriteBookPanels("/nonexistent/book.cbz", ReadingDirection::LeftToRight, out));
    EXPECT_EQ(std::ftell(out), 0);
    std::fclose(out);
}

}  // namespace
