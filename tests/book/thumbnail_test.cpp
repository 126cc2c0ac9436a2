// Page pictures for the page list: their decode, fitted into the box, and their disk cache:
// the keys, the bound, damaged files.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <functional>

#include "page_images.h"
#include "page_thumbnail.h"
#include "thumbnail_cache.h"
#include "zip_archive.h"
#include "zip_builder.h"

namespace {

// One row of the decode table: the bytes stored as the page, the display scale that sets the box,
// and the result expected. The size is compared only when the status is Read, so refused rows
// leave it empty.
struct FitCase {
    const char *name;
    QByteArray data;
    qreal ratio;
    PageReadStatus status;
    QSize size;  // of the picture, when Decoded
};

class ThumbnailDecodeTest : public testing::TestWithParam<FitCase> {};

TEST_P(ThumbnailDecodeTest, FitsThePageWholeIntoTheBox) {
    // The zip is built in memory and opened through a pointer to these bytes, so they are declared
    // before the archive and outlive it. The member's name has no extension, which leaves its
    // contents to tell what it is.
    QByteArray archive = ZipBuilder().add("page", GetParam().data).bytes();
    ZipArchive zipfile(OpenMemoryArchive(&archive));
    const BookPage page = ReadPageList(zipfile).at(0);
    QImage picture;
    const QSize box = ThumbnailPixelBox(GetParam().ratio);
    EXPECT_EQ(DecodePageThumbnail(zipfile, page, box, picture), GetParam().status);
    if (GetParam().status == PageReadStatus::Read) {
        EXPECT_EQ(picture.size(), GetParam().size);
    }
}

// At scale 1 the tall page is 40 high and 1200 * 40 / 1800 = 26.67 wide, rounded to 27; at scale 2
// it is 80 high and 53.33 wide, giving 53. The spread meets the width first: 1400 * 60 / 2000 =
// 42. The last two rows yield no picture: one has no image signature, the other declares ten
// thousand million pixels in its header.
INSTANTIATE_TEST_SUITE_P(
    Table, ThumbnailDecodeTest,
    testing::Values(
        FitCase{"portrait_jpeg_fills_the_height",
                MakePage({1200, 1800}, 1, "jpeg"),
                1.0,
                PageReadStatus::Read,
                {27, 40}},
        FitCase{"portrait_jpeg_at_scale_2",
                MakePage({1200, 1800}, 1, "jpeg"),
                2.0,
                PageReadStatus::Read,
                {53, 80}},
        FitCase{"spread_fills_the_width",
                MakePage({2000, 1400}, 2, "png"),
                2.0,
                PageReadStatus::Read,
                {60, 42}},
        // Never larger than the page itself (the bitmap's bound rounds down).
        FitCase{"page_smaller_than_the_box_is_not_enlarged",
                MakePage({20, 30}, 3, "png"),
                1.0,
                PageReadStatus::Read,
                {20, 29}},
        FitCase{"text_is_no_image", "just some words", 1.0, PageReadStatus::NoSignature, {}},
        FitCase{"header_declaring_a_giant",
                PngDeclaringSize({100000, 100000}),
                1.0,
                PageReadStatus::OverPixelBound,
                {}}),
    [](const testing::TestParamInfo<FitCase> &info) { return info.param.name; });

// The key that the other tests vary. Its modification time counts nanoseconds, so a file name made
// from whole seconds, or from a double, would not notice the change of one that the key table
// makes.
ThumbnailKey BaseKey() {
    return {"/home/reader/Comics/book.zip",
            123456,
            1700000000123456789,
            "pages/001.jpg",
            4,
            QSize(30, 40)};
}

// Each row edits one field of a fresh BaseKey in place, so a file name that stays the same points
// to the field left out of it.
struct KeyCase {
    const char *name;
    std::function<void(ThumbnailKey &)> change;
};

class ThumbnailKeyTest : public testing::TestWithParam<KeyCase> {};

TEST_P(ThumbnailKeyTest, EveryPartOfTheKeyNamesAnotherFile) {
    ThumbnailKey changed = BaseKey();
    GetParam().change(changed);
    EXPECT_NE(ThumbnailCache::fileName(changed), ThumbnailCache::fileName(BaseKey()));
    // The name must also be repeatable, since a later cache object finds a picture only by working
    // out the same name from an equal key.
    EXPECT_EQ(ThumbnailCache::fileName(BaseKey()), ThumbnailCache::fileName(BaseKey()));
    EXPECT_TRUE(ThumbnailCache::fileName(changed).endsWith(".png"));
}

INSTANTIATE_TEST_SUITE_P(
    Table, ThumbnailKeyTest,
    testing::Values(KeyCase{"book_path", [](ThumbnailKey &k) { k.bookPath += "x"; }},
                    KeyCase{"book_size", [](ThumbnailKey &k) { ++k.bookSize; }},
                    KeyCase{"book_modified_a_nanosecond_later",
                            [](ThumbnailKey &k) { ++k.bookModified; }},
                    KeyCase{"member_name", [](ThumbnailKey &k) { k.member = "pages/002.jpg"; }},
                    KeyCase{"member_place", [](ThumbnailKey &k) { ++k.memberIndex; }},
                    KeyCase{"pixels", [](ThumbnailKey &k) { k.pixels = QSize(60, 80); }}),
    [](const testing::TestParamInfo<KeyCase> &info) { return info.param.name; });

// Keys that differ only in the member's place. BaseKey already has place 4, so KeyOfMember(4)
// equals it, and a test that wants a different key must use another number.
ThumbnailKey KeyOfMember(int index) {
    ThumbnailKey key = BaseKey();
    key.memberIndex = uint64_t(index);
    return key;
}

// 27 by 40 lies within the 30 by 40 pixels of BaseKey. The format is fixed here because QImage's
// equality also compares formats.
QImage Picture() {
    return DrawPage(QSize(27, 40), 7).convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

class ThumbnailCacheTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }
    // Two levels below the temporary folder, neither of them made by the fixture, so the cache has
    // to create the whole path itself.
    QString folder() const { return m_dir.filePath("cache/thumbnails"); }
    QString pathOf(const ThumbnailKey &key) const {
        return folder() + "/" + ThumbnailCache::fileName(key);
    }
    // Makes the file of `key` look used `seconds` ago.
    void age(const ThumbnailKey &key, int seconds) const {
        struct stat info;
        // A failed ASSERT leaves only this helper, not the test that called it; it also needs the
        // helper to return void.
        ASSERT_EQ(::stat(QFile::encodeName(pathOf(key)).constData(), &info), 0);
        // The first entry is the access time, written back unchanged; the second is the
        // modification time, moved back. The tests' order of use therefore rests on modification
        // times.
        const timespec times[2] = {info.st_atim, {info.st_mtim.tv_sec - seconds, 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(pathOf(key)).constData(), times, 0), 0);
    }
    // Measures the encoded file instead of assuming its size. The probe has a folder of its own,
    // so its file neither counts towards the bound under test nor shows up in files().
    qint64 pictureFileSize() const {
        ThumbnailCache probe(m_dir.filePath("probe"), kThumbnailCacheBytes);
        EXPECT_TRUE(probe.store(BaseKey(), Picture()));
        return QFileInfo(probe.directory() + "/" + ThumbnailCache::fileName(BaseKey())).size();
    }
    QStringList files() const { return QDir(folder()).entryList(QDir::Files); }

    QTemporaryDir m_dir;
};

TEST_F(ThumbnailCacheTest, KeepsThePictureInOneFileOfItsKey) {
    ThumbnailCache cache(folder(), kThumbnailCacheBytes);
    EXPECT_FALSE(cache.find(BaseKey()));
    EXPECT_FALSE(QDir(folder()).exists());  // nothing is made before a picture is kept
    ASSERT_TRUE(cache.store(BaseKey(), Picture()));
    EXPECT_EQ(files(), QStringList{ThumbnailCache::fileName(BaseKey())});
    // A second cache object does the search, so the picture has to come from the disk and not from
    // anything the first one holds in memory.
    const std::optional<QImage> found =
        ThumbnailCache(folder(), kThumbnailCacheBytes).find(BaseKey());
    ASSERT_TRUE(found);
    EXPECT_EQ(found->convertToFormat(QImage::Format_ARGB32_Premultiplied), Picture());
    EXPECT_FALSE(cache.find(KeyOfMember(5)));
}

struct BoundCase {
    const char *name;
    bool firstUsedAgain;  // the oldest file is found again before the third is kept
    int gone;             // the member whose file goes
};

// The fixture already derives from testing::Test, so the parameter comes through
// WithParamInterface; TestWithParam would bring in a second Test base.
class ThumbnailBoundTest : public ThumbnailCacheTest,
                           public testing::WithParamInterface<BoundCase> {};

// Room for a little under three files: the third brings the folder over its bound, and the
// file used longest ago goes.
TEST_P(ThumbnailBoundTest, TheFileUsedLongestAgoGoesFirst) {
    // With files of 1000 bytes the bound is 2800: two fit, three do not. The multiplication comes
    // first because 28 / 10 alone is 2 in integers.
    const qint64 bound = pictureFileSize() * 28 / 10;
    ThumbnailCache cache(folder(), bound);
    ASSERT_TRUE(cache.store(KeyOfMember(1), Picture()));
    // Ageing follows the store, which writes the file with the present time. The gaps of 200 and
    // 100 seconds fix the order without any waiting.
    age(KeyOfMember(1), 200);
    ASSERT_TRUE(cache.store(KeyOfMember(2), Picture()));
    age(KeyOfMember(2), 100);
    if (GetParam().firstUsedAgain) {
        // Finding a picture has to count as using it: file 1 becomes newer than file 2, which is
        // 100 seconds old, and file 2 goes instead.
        ASSERT_TRUE(cache.find(KeyOfMember(1)));
    }
    ASSERT_TRUE(cache.store(KeyOfMember(3), Picture()));
    EXPECT_EQ(files().size(), 2);
    EXPECT_FALSE(QFile::exists(pathOf(KeyOfMember(GetParam().gone))));
    EXPECT_TRUE(QFile::exists(pathOf(KeyOfMember(3))));
}

INSTANTIATE_TEST_SUITE_P(Table, ThumbnailBoundTest,
                         testing::Values(BoundCase{"oldest_written", false, 1},
                                         BoundCase{"oldest_used", true, 2}),
                         [](const testing::TestParamInfo<BoundCase> &info) {
                             return info.param.name;
                         });

// A cache that finds the folder over its bound when it starts trims it at its first write.
TEST_F(ThumbnailCacheTest, FilesLeftByAnEarlierRunCountTowardsTheBound) {
    const qint64 bound = pictureFileSize() * 28 / 10;
    {
        ThumbnailCache earlier(folder(), kThumbnailCacheBytes);
        for (int member = 1; member <= 4; ++member) {
            ASSERT_TRUE(earlier.store(KeyOfMember(member), Picture()));
            // The ages run from 99 seconds for member 1 down to 96 for member 4. With the fifth
            // file written and room for two, members 1 to 3 go.
            age(KeyOfMember(member), 100 - member);
        }
    }
    ThumbnailCache cache(folder(), bound);
    ASSERT_TRUE(cache.store(KeyOfMember(5), Picture()));
    EXPECT_EQ(files().size(), 2);
    EXPECT_TRUE(QFile::exists(pathOf(KeyOfMember(4))));
    EXPECT_TRUE(QFile::exists(pathOf(KeyOfMember(5))));
}

struct DamageCase {
    const char *name;
    QByteArray contents;
};

class ThumbnailDamageTest : public ThumbnailCacheTest,
                            public testing::WithParamInterface<DamageCase> {};

TEST_P(ThumbnailDamageTest, ADamagedFileIsNoPictureAndGoes) {
    ThumbnailCache cache(folder(), kThumbnailCacheBytes);
    ASSERT_TRUE(cache.store(BaseKey(), Picture()));
    QFile file(pathOf(BaseKey()));
    // The damage is written under the name the cache itself chose, so find() does reach the file.
    // Truncating drops the good picture, which leaves a file of no bytes in the empty case.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(GetParam().contents);
    // Closing flushes the buffered bytes, so that find() reads the damaged contents in full.
    file.close();
    EXPECT_FALSE(cache.find(BaseKey()));
    EXPECT_FALSE(QFile::exists(pathOf(BaseKey())));
    ASSERT_TRUE(cache.store(BaseKey(), Picture()));  // made again, and kept again
    EXPECT_TRUE(cache.find(BaseKey()));
}

// A PNG's signature and header chunk take 8 + 25 = 33 bytes, so 60 bytes still declare a valid
// size while the picture data is incomplete.
QByteArray CutPng() {
    return EncodeImage(Picture(), "png").left(60);
}

// Not all rows are broken images: the 300 by 400 PNG is whole but exceeds the key's 30 by 40
// pixels, and the JPEG has the right size but the wrong format. The last row is one byte over a
// megabyte.
INSTANTIATE_TEST_SUITE_P(
    Table, ThumbnailDamageTest,
    testing::Values(DamageCase{"empty", {}}, DamageCase{"garbage", QByteArray(500, '\x5a')},
                    DamageCase{"cut_short", CutPng()},
                    DamageCase{"larger_than_the_box", EncodeImage(DrawPage({300, 400}, 1), "png")},
                    DamageCase{"a_jpeg", EncodeImage(Picture(), "jpeg")},
                    DamageCase{"over_a_megabyte", QByteArray(1024 * 1024 + 1, '\0')}),
    [](const testing::TestParamInfo<DamageCase> &info) { return info.param.name; });

TEST(ThumbnailCacheFolder, IsUnderTheDesktopsCacheFolder) {
    // The environment belongs to the whole process, so the value is put back for later tests. The
    // checks are EXPECT, not ASSERT, so that a failure still reaches the restoring line.
    const QByteArray saved = qgetenv("XDG_CACHE_HOME");
    qputenv("XDG_CACHE_HOME", "/tmp/cache-home");
    EXPECT_EQ(ThumbnailCache::defaultDirectory(), "/tmp/cache-home/zizarir/thumbnails");
    qputenv("XDG_CACHE_HOME", "relative/is/ignored");
    EXPECT_EQ(ThumbnailCache::defaultDirectory(), QDir::homePath() + "/.cache/zizarir/thumbnails");
    qunsetenv("XDG_CACHE_HOME");
    EXPECT_EQ(ThumbnailCache::defaultDirectory(), QDir::homePath() + "/.cache/zizarir/thumbnails");
    // A null value means the variable was not set before, and the qunsetenv above has already left
    // it that way.
    if (!saved.isNull()) qputenv("XDG_CACHE_HOME", saved);
}

}  // namespace
