/*
 * Checks that a path built from raw file name bytes gives the same bytes back, valid UTF-8 or not,
 * and that its displayable form has U+FFFD where bytes cannot be decoded. A table covers both for
 * single names, and a separate test compares two names that look alike.
 */
#include "path_bytes.h"

#include <gtest/gtest.h>

namespace {

struct NameCase {
    const char *name;
    QByteArray bytes;
    const char16_t *shown;  // what is drawn
};

void PrintTo(const NameCase &row, std::ostream *out) {
    *out << row.name;
}

class PathBytesRoundTrip : public testing::TestWithParam<NameCase> {};

TEST_P(PathBytesRoundTrip, KeepsEveryByteAndShowsReplacements) {
    const QString path = PathFromBytes(GetParam().bytes);
    EXPECT_EQ(PathBytes(path), GetParam().bytes);
    EXPECT_EQ(DisplayablePath(path), QString::fromUtf16(GetParam().shown));
}

// An undecodable byte gets a replacement of its own: the cut-off e3 81 shows two, the encoded
// surrogate ed b2 80 three.
const NameCase kNameCases[] = {
    {"Ascii", "/a/Vol 1.zip", u"/a/Vol 1.zip"},
    {"Utf8Japanese", "/\xe6\xbc\xab\xe7\x94\xbb.zip", u"/漫画.zip"},
    {"ShiftJis", "/\x8a\xbf\x8e\x9a.zip", u"/\uFFFD\uFFFD\uFFFD\uFFFD.zip"},
    {"Latin1", "/caf\xe9.zip", u"/caf\uFFFD.zip"},
    {"TruncatedSequence", "/a\xe3\x81", u"/a\uFFFD\uFFFD"},
    {"Overlong", "/\xc0\xaf", u"/\uFFFD\uFFFD"},
    {"EncodedSurrogate", "/\xed\xb2\x80", u"/\uFFFD\uFFFD\uFFFD"},
    {"AboveUnicode", "/\xf4\x90\x80\x80", u"/\uFFFD\uFFFD\uFFFD\uFFFD"},
    {"FourByteEmoji", "/\xf0\x9f\x93\x9a", u"/\U0001F4DA"},
    {"FourByteThenLatin1", "/\xf0\x9f\x93\x9a\xe9", u"/\U0001F4DA\uFFFD"},
    {"Empty", "", u""},
};

INSTANTIATE_TEST_SUITE_P(Table, PathBytesRoundTrip, testing::ValuesIn(kNameCases),
                         [](const testing::TestParamInfo<NameCase> &info) {
                             return std::string(info.param.name);
                         });

TEST(PathBytes, NamesDifferingOnlyInInvalidBytesStayApart) {
    const QString a = PathFromBytes("/\x82\xa0.zip");
    const QString b = PathFromBytes("/\x82\xa2.zip");
    // Both are drawn with two replacements before ".zip", so the displayed form cannot serve to
    // identify or open a file.
    EXPECT_NE(a, b);
    EXPECT_EQ(DisplayablePath(a), DisplayablePath(b));
}

}  // namespace
