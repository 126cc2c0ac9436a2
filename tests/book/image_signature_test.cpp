// The signature table against the image readers themselves: every member they take as an image
// passes on its first bytes, in every installed format and however long the member, while text,
// zeros and truncated heads are skipped without being read further.

#include "image_signature.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QImageReader>
#include <QtEndian>
#include <algorithm>

#include "hostile_books.h"
#include "page_images.h"

namespace {

// The image the readers decode from a whole member, or a null image.
QImage readersImage(const QByteArray &member) {
    QBuffer buffer;
    buffer.setData(member);
    buffer.open(QIODevice::ReadOnly);
    return QImageReader(&buffer).read();
}

bool mayBeImage(const QByteArray &member) {
    return MayBeImage(member.left(kImageSignatureBytes), member.size());
}

// 64 KiB starting as `head`, zeros after it.
QByteArray lookAlike(const QByteArray &head) {
    return head + QByteArray(65536 - head.size(), '\0');
}

QByteArray page(const char *format, QSize size = {30, 20}) {
    return MakePage(size, 1, format, PageLook::Textured);
}

// An icon with its type word turned to a cursor's.
QByteArray cursor() {
    QByteArray icon = page("ico");
    qToLittleEndian(quint16(2), icon.data() + 2);
    return icon;
}

struct HeadCase {
    const char *name;
    QByteArray (*member)();
    bool mayBeImage;
};

class ImageSignatureTest : public testing::TestWithParam<HeadCase> {};

TEST_P(ImageSignatureTest, DecidesOnTheFirstBytesAsTheReadersDoOnTheWhole) {
    const QByteArray member = GetParam().member();
    EXPECT_EQ(mayBeImage(member), GetParam().mayBeImage);
    if (!readersImage(member).isNull()) {
        EXPECT_TRUE(mayBeImage(member)) << "a member the readers decode is never skipped";
    }
}

const HeadCase kImages[] = {
    {"jpeg", [] { return page("jpeg"); }, true},
    {"jpeg_beyond_the_head",
     [] {
         return page("jpeg", {300, 200});
     },
     true},
    {"png", [] { return page("png"); }, true},
    {"webp", [] { return page("webp"); }, true},
    {"gif", TinyGif, true},
    {"bmp", [] { return page("bmp"); }, true},
    {"tiff", [] { return page("tiff"); }, true},
    {"pbm", [] { return page("pbm"); }, true},
    {"pgm", [] { return page("pgm"); }, true},
    {"ppm", [] { return page("ppm"); }, true},
    {"xpm", [] { return page("xpm"); }, true},
    {"xbm", [] { return page("xbm"); }, true},
    {"ico", [] { return page("ico"); }, true},
    {"cur", cursor, true},
    {"icns", [] { return page("icns"); }, true},
    {"mng", TinyMng, true},
    {"tga",
     [] {
         return TgaPage({30, 20});
     },
     true},
    {"tga_beyond_the_head",
     [] {
         return TgaPage({300, 200});
     },
     true},
    {"wbmp", [] { return page("wbmp"); }, true},
    {"jpeg_with_stray_bytes_after_app0",
     [] { return JpegWithBytesAfter(page("jpeg"), 1, QByteArray("\0\0", 2)); }, true},
    {"avif", [] { return page("avif"); }, true},
    {"jxl", [] { return page("jxl"); }, true},
    {"jxl_container", [] { return QByteArray("\0\0\0\x0CJXL \r\n\x87\n", 12) + page("jxl"); },
     true},
    {"wbmp_beyond_the_head",
     [] {
         return page("wbmp", {300, 200});
     },
     true},
};

const HeadCase kOthers[] = {
    {"text", [] { return QByteArray("Scanned by a friend, note 000001.\n"); }, false},
    {"markdown", [] { return QByteArray("# Credits\n\nScans: a friend.\n"); }, false},
    {"c_source", [] { return QByteArray("#include <stdio.h>\nint main() {}\n"); }, false},
    {"zeros", [] { return QByteArray(2 << 20, '\0'); }, false},
    {"zip_header", [] { return QByteArray("PK\x03\x04\x14\x00\x00\x00", 8); }, false},
    {"one_byte_of_jpeg", [] { return QByteArray("\xFF", 1); }, false},
    {"png_cut_in_its_signature", [] { return QByteArray("\x89PNG\r\n", 6); }, false},
    {"gif_cut_in_its_signature", [] { return QByteArray("GIF8"); }, false},
    {"webp_cut_before_its_form", [] { return QByteArray("RIFF\x10\x00\x00\x00WE", 10); }, false},
    {"iso_media_of_video",
     [] {
         return QByteArray(
             "\0\0\0\x18"
             "ftypmp42\0\0\0\0mp42isom",
             24);
     },
     false},
    {"riff_of_sound", [] { return QByteArray("RIFF\x10\x00\x00\x00WAVEfmt ", 16); }, false},
    {"wbmp_of_wrong_length", [] { return page("wbmp").append('\0'); }, false},
    {"tga_cut_in_its_header",
     [] {
         return TgaPage({30, 20}).left(17);
     },
     false},
    // Signatures followed by no header their readers take.
    {"text_starting_like_bmp", [] { return QByteArray("BMW service notes\n"); }, false},
    {"jpeg_start_then_text", [] { return QByteArray("\xFF\xD8 not a picture\n"); }, false},
    {"png_signature_alone", [] { return QByteArray("\x89PNG\r\n\x1A\n", 8); }, false},
    {"bmp_start_then_zeros", [] { return lookAlike("BM"); }, false},
    {"jpeg_start_then_zeros", [] { return lookAlike("\xFF\xD8\xFF"); }, false},
    {"xpm_comment_then_zeros", [] { return lookAlike("/* XPM */"); }, false},
    {"tiff_directory_past_the_end", [] { return page("tiff").left(6); }, false},
    {"ppm_magic_then_letters", [] { return QByteArray("P6xyz"); }, false},
    // These look like images to their first bytes; their decode refuses them.
    {"png_header_then_zeros",
     [] {
         return lookAlike(PngDeclaringSize({600, 900}).left(8 + 8 + 13 + 4));
     },
     true},
};

std::string caseName(const testing::TestParamInfo<HeadCase> &info) {
    return info.param.name;
}

INSTANTIATE_TEST_SUITE_P(Images, ImageSignatureTest, testing::ValuesIn(kImages), caseName);
INSTANTIATE_TEST_SUITE_P(Others, ImageSignatureTest, testing::ValuesIn(kOthers), caseName);

TEST(ImageSignatureTest, TellsTheFormatsReadByTheirOwnLibraries) {
    EXPECT_TRUE(IsAvif(page("avif")));
    EXPECT_FALSE(IsAvif(page("jxl")));
    EXPECT_TRUE(IsJxl(page("jxl")));
    EXPECT_FALSE(IsJxl(page("jpeg")));
    // An image whose major brand is the general one and whose compatible brands name AVIF.
    EXPECT_TRUE(
        IsAvif(QByteArray("\0\0\0\x1C"
                          "ftypmif1\0\0\0\0mif1miafavif",
                          28)));
}

// The table covers the installed readers: each one, asked alone, takes one of the images above.
TEST(ImageSignatureTest, EveryInstalledFormatIsInTheTable) {
    std::vector<QByteArray> images;
    for (const HeadCase &image : kImages) images.push_back(image.member());
    for (const QByteArray &format : QImageReader::supportedImageFormats()) {
        const bool taken = std::any_of(images.begin(), images.end(), [&](const QByteArray &image) {
            QBuffer buffer;
            buffer.setData(image);
            buffer.open(QIODevice::ReadOnly);
            QImageReader reader(&buffer, format);
            reader.setAutoDetectImageFormat(false);
            return reader.canRead();
        });
        EXPECT_TRUE(taken) << format.data();
    }
}

}  // namespace
