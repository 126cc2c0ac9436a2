// Numbers read from typed text: white space, sign, digits up to the first other character,
// 0 without a number, saturation beyond the int range.
#include "int_value.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

// Feeds a table of UTF-16 texts to IntValue and compares each result with the expected int. Every
// entry becomes a test of its own, named after its first field.
struct Case {
    const char *name;
    const char16_t *text;
    int expected;
};

constexpr int kMax = std::numeric_limits<int>::max();
constexpr int kMin = std::numeric_limits<int>::min();

// The names become part of the test names, so each must be unique and made of letters, digits and
// underscores only. The entries around the int limits come in pairs: the last value that fits, and
// the next one, which must stay at the limit instead of wrapping round.
const Case kCases[] = {
    {"plain", u"85", 85},
    {"empty", u"", 0},
    {"letters_only", u"abc", 0},
    {"digits_then_letters", u"75abc", 75},
    {"leading_spaces_and_plus", u"  +70", 70},
    {"leading_tab_and_newline", u"\t\n12", 12},
    {"negative", u"-5", -5},
    {"sign_without_digits", u"-", 0},
    {"two_signs", u"+-3", 0},
    {"space_inside", u"1 2", 1},
    {"space_after_sign", u"- 4", 0},
    {"leading_zeros", u"00060", 60},
    {"decimal_point", u"99.9", 99},
    {"full_width_digits", u"\uff11\uff12", 0},
    {"largest_int", u"2147483647", kMax},
    {"one_past_largest", u"2147483648", kMax},
    {"smallest_int", u"-2147483648", kMin},
    {"one_past_smallest", u"-2147483649", kMin},
    {"thirty_digits", u"123456789012345678901234567890", kMax},
    {"thirty_digits_negative", u"-123456789012345678901234567890", kMin},
};

class IntValueTest : public testing::TestWithParam<Case> {};

TEST_P(IntValueTest, ReadsLikeTheToolkit) {
    // fromUtf16 is given no length and reads up to the terminating zero that each literal carries.
    EXPECT_EQ(IntValue(QString::fromUtf16(GetParam().text)), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Texts, IntValueTest, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<Case> &info) { return info.param.name; });

}  // namespace
