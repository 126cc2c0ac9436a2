#include "member_name.h"

#include <gtest/gtest.h>

namespace {

struct NameCase {
    const char *name;
    QByteArray bytes;
    bool utf8Flag;
    QString expected;
};

class MemberNameTest : public testing::TestWithParam<NameCase> {};

TEST_P(MemberNameTest, DecodesEveryName) {
    const NameCase &c = GetParam();
    EXPECT_EQ(DecodeMemberName(c.bytes, c.utf8Flag), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Table, MemberNameTest,
    testing::Values(
        NameCase{"ascii", "pics/01.jpg", false, u"pics/01.jpg"_qs},
        NameCase{"cp932_kana_and_kanji", "\x83\x79\x81\x5B\x83\x57\x31\x2E\x6A\x70\x67", false,
                 u"ページ1.jpg"_qs},
        // 0x8160 is the full-width tilde in the Windows form, the wave dash in strict JIS.
        NameCase{"cp932_wave_dash_as_fullwidth_tilde",
                 "1\x81\x60"
                 "2.jpg",
                 false, u"1～2.jpg"_qs},
        NameCase{"cp932_nec_circled_digit", "\x87\x40.png", false, u"①.png"_qs},
        NameCase{"cp932_nec_roman_numeral", "\x87\x54.png", false, u"Ⅰ.png"_qs},
        NameCase{"cp932_ibm_extension", "\xFA\x40.png", false, u"ⅰ.png"_qs},
        NameCase{"cp932_halfwidth_katakana", "\xB6\xC0.jpg", false, u"ｶﾀ.jpg"_qs},
        NameCase{"cp932_yen_sign_byte_is_backslash", "a\\b.jpg", false, u"a\\b.jpg"_qs},
        NameCase{"flagged_utf8", "\xE3\x83\x9A\xE3\x83\xBC\xE3\x82\xB8.jpg", true,
                 u"ページ.jpg"_qs},
        NameCase{"flagged_utf8_emoji", "\xF0\x9F\x93\x96.jpg", true, u"📖.jpg"_qs},
        // Not valid UTF-8, but valid CP932: the flag lied.
        NameCase{"flagged_but_cp932", "\x83\x79.jpg", true, u"ペ.jpg"_qs},
        // Neither CP932 (0x80 and 0xFF are no lead bytes) nor UTF-8: CP437.
        NameCase{"cp437_fallback", "\x80\xFF\x82.jpg", false, u"Ç\u00A0é.jpg"_qs},
        NameCase{"cp932_invalid_trail_falls_to_cp437", "\x81\x20.jpg", false, u"ü .jpg"_qs},
        // A cut-off lead byte at the end is no CP932; the bytes are UTF-8 without the flag.
        NameCase{"unflagged_utf8_not_cp932", "\xE3\x81\x82", false, u"あ"_qs},
        NameCase{"empty", "", false, u""_qs}),
    [](const testing::TestParamInfo<NameCase> &info) { return std::string(info.param.name); });

TEST(MemberNameTest, EmptyNameIsNotNull) {
    EXPECT_FALSE(DecodeMemberName("", false).isNull());
}

// Printable ASCII names are taken as they are; the decoder, given the same bytes beside a kana,
// agrees.
TEST(MemberNameTest, Cp932KeepsPrintableAsciiAsItIs) {
    QByteArray ascii;
    for (char byte = 0x20; byte < 0x7F; ++byte) ascii.append(byte);
    EXPECT_EQ(DecodeCp932(ascii), QString::fromLatin1(ascii));
    EXPECT_EQ(DecodeCp932(ascii + "\x83\x79"), QString::fromLatin1(ascii) + u"ペ"_qs);
}

TEST(MemberNameTest, Cp437MapsAllBytesOneToOne) {
    QByteArray all(256, '\0');
    for (int i = 0; i < 256; ++i) all[i] = char(i);
    const QString text = DecodeCp437(all);
    ASSERT_EQ(text.size(), 256);
    EXPECT_EQ(text[0x41], QChar(u'A'));
    EXPECT_EQ(text[0x80], QChar(u'Ç'));
    EXPECT_EQ(text[0xB0], QChar(u'░'));
    EXPECT_EQ(text[0xE1], QChar(u'ß'));
    EXPECT_EQ(text[0xFF], QChar(u'\u00A0'));
}

}  // namespace
