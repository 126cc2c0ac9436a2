// The help text shipped in the bundle: readable as the settings screen reads it, and naming
// every setting and every desktop key.
#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "bundle.h"
#include "prefs_view.h"

namespace {

class ReadMeTest : public testing::TestWithParam<const char *> {
protected:
    static void SetUpTestSuite() {
        SetBundleDirectory(ZZ_SOURCE_RESOURCES);
        text = PrefsView::helpText();
    }
    static inline QString text;
};

// "Scroll speed(1-100)" becomes Scroll_speed_1_100_: a case named by the text it looks for.
std::string TextAsName(const testing::TestParamInfo<const char *> &info) {
    std::string name = info.param;
    for (char &c : name) {
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    }
    return name;
}

TEST_P(ReadMeTest, Mentions) {
    EXPECT_TRUE(text.contains(QString::fromUtf8(GetParam())));
}

INSTANTIATE_TEST_SUITE_P(
    SettingsAndKeys, ReadMeTest,
    testing::Values("Bounce", "Move to top right", "Keep scale", "Hide status bar",
                    "Scroll speed(1-100)", "Left button is next", "Fit Screen",
                    "Button size(48-160)", "Gravity page slide", "Button page slide",
                    "Swipe page slide", "Rotation", "Start with saved position last", "Page List",
                    "Page Down", "Page Up", "Backspace", "Escape", "Ctrl+R", "Ctrl + arrow keys",
                    "Ctrl+Q", "Ctrl + mouse wheel", "right-button drag", "Page number",
                    "Slide pages", "Offer the next book", "Keep screen on", "Natural page order",
                    "Panel by panel", "two-finger tap", "Page thumbnails", "Left to right",
                    "Split wide pages", "Crop margins", "Two pages in landscape"),
    TextAsName);

TEST(ReadMe, IsReadableText) {
    SetBundleDirectory(ZZ_SOURCE_RESOURCES);
    const QString text = PrefsView::helpText();
    EXPECT_GT(text.size(), 1000);
    EXPECT_FALSE(text.contains(QChar::ReplacementCharacter));
}

}  // namespace
