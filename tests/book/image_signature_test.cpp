// The signature table against the image readers themselves: every member they take as an image
// passes on its first bytes, in every installed format and however long the member, while text,
// zeros and truncated heads are skipped without being read further.

#include "image_signature.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QImageReader>
#include <QtEndian>
#include <algorithm>

#include "page_images.h"

namespace {

// The format the image readers find in a whole member, or nothing.
QByteArray readersFormat(const QByteArray &member) {
    QBuffer buffer;
    buffer.setData(member);
    buffer.open(QIODevice::ReadOnly);
    return QImageReader::imageFormat(&buffer);
}

bool mayBeImage(const QByteArray &member) {
    return MayBeImage(member.left(kImageSignatureBytes), member.size());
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
    if (!readersFormat(member).isEmpty()) {
        EXPECT_TRUE(mayBeImage(member)) << "a member the readers take is never skipped";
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
    {"riff_of_sound", [] { return QByteArray("RIFF\x10\x00\x00\x00WAVEfmt ", 16); }, false},
    {"wbmp_of_wrong_length", [] { return page("wbmp").append('\0'); }, false},
    {"tga_cut_in_its_header",
     [] {
         return TgaPage({30, 20}).left(17);
     },
     false},
    // These look like images to their first bytes; their decode refuses them.
    {"text_starting_like_bmp", [] { return QByteArray("BMW service notes\n"); }, true},
    {"jpeg_start_then_text", [] { return QByteArray("\xFF\xD8 not a picture\n"); }, true},
    {"png_signature_alone", [] { return QByteArray("\x89PNG\r\n\x1A\n", 8); }, true},
};

std::string caseName(const testing::TestParamInfo<HeadCase> &info) {
    return info.param.name;
}

INSTANTIATE_TEST_SUITE_P(Images, ImageSignatureTest, testing::ValuesIn(kImages), caseName);
INSTANTIATE_TEST_SUITE_P(Others, ImageSignatureTest, testing::ValuesIn(kOthers), caseName);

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
