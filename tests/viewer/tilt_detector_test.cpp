#include "tilt_detector.h"

#include <gtest/gtest.h>

#include <vector>

// Printed names for failure messages.
void PrintTo(TiltTurn turn, std::ostream *out) {
    *out << (turn == TiltTurn::Next ? "Next" : turn == TiltTurn::Previous ? "Previous" : "None");
}

namespace {

// `count` reports of x = `value`.
struct Hold {
    float value;
    int count;
};

// A report sequence and the turns it gives, by the 1-based number of the report that turns.
struct TiltCase {
    const char *name;
    std::vector<Hold> reports;
    std::vector<std::pair<int, TiltTurn>> turns;
};

void PrintTo(const TiltCase &row, std::ostream *out) {
    *out << row.name;
}

class TiltDetector : public testing::TestWithParam<TiltCase> {
protected:
    void SetUp() override {
        averagex = 0.0f;
        cnt = 0;
        flag1 = 0;
        flag2 = 0;
    }
};

TEST_P(TiltDetector, TurnsOnTheExpectedReports) {
    std::vector<std::pair<int, TiltTurn>> turns;
    int number = 0;
    for (const Hold &run : GetParam().reports) {
        for (int i = 0; i < run.count; ++i) {
            const TiltTurn turn = DetectTilt(run.value);
            ++number;
            if (turn != TiltTurn::None) turns.emplace_back(number, turn);
        }
    }
    EXPECT_EQ(turns, GetParam().turns);
    EXPECT_FALSE(flag1 && flag2);
}

// 100 reports of 0 settle the average at exactly 0, so report 100 + n is the n-th after a step.
constexpr int kSettled = 100;

const TiltCase kCases[] = {
    {"WarmUpOf19NeverTurns", {{0.0f, 1}, {0.5f, 1}, {0.0f, 1}, {-0.5f, 1}, {0.0f, 15}}, {}},
    {"TiltOn19thReportIsWarmUp", {{0.0f, 18}, {0.3f, 1}, {0.0f, 50}}, {}},
    {"TiltOn20thReportArms", {{0.0f, 19}, {0.3f, 1}, {0.0f, 50}}, {{21, TiltTurn::Next}}},
    {"HeldStepUpTurnsNextOn28thReport",
     {{0.0f, kSettled}, {0.2f, 60}},
     {{kSettled + 28, TiltTurn::Next}}},
    {"HeldStepDownTurnsPreviousOn28thReport",
     {{0.0f, kSettled}, {-0.2f, 60}},
     {{kSettled + 28, TiltTurn::Previous}}},
    {"StepOf0Point1NeverArms", {{0.0f, kSettled}, {0.1f, 200}, {0.0f, 200}}, {}},
    {"StepOf0Point11Arms", {{0.0f, kSettled}, {0.11f, 60}}, {{kSettled + 16, TiltTurn::Next}}},
    {"QuickTiltOutAndBackTurnsOnce",
     {{0.0f, kSettled}, {0.3f, 1}, {0.0f, 100}},
     {{kSettled + 2, TiltTurn::Next}}},
    {"QuickTiltDownAndBackTurnsBackOnce",
     {{0.0f, kSettled}, {-0.3f, 2}, {0.0f, 100}},
     {{kSettled + 3, TiltTurn::Previous}}},
    {"HeldTiltThenReturnTurnsForwardThenBack",
     {{0.0f, kSettled}, {0.2f, 60}, {0.0f, 100}},
     {{kSettled + 28, TiltTurn::Next}, {kSettled + 60 + 27, TiltTurn::Previous}}},
};

INSTANTIATE_TEST_SUITE_P(Table, TiltDetector, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<TiltCase> &info) {
                             return std::string(info.param.name);
                         });

TEST(TiltDetectorState, ArmedFlagWaitsForAsLongAsItTakes) {
    averagex = 0.0f;
    cnt = 100;
    flag1 = 0;
    flag2 = 0;
    EXPECT_EQ(DetectTilt(0.3f), TiltTurn::None);
    EXPECT_EQ(flag1, 1);
    // Reports dropped by the viewer leave the state alone; the next one close to the average
    // fires the armed turn.
    EXPECT_EQ(DetectTilt(averagex), TiltTurn::Next);
    EXPECT_EQ(flag1, 0);
}

TEST(TiltDetectorState, AverageIsSinglePrecisionInTheStatedOrder) {
    averagex = 0.3f;
    cnt = 0;
    DetectTilt(0.7f);
    const float expected = ((0.3f * 19) / 20) + (0.7f / 20);
    EXPECT_EQ(averagex, expected);
    EXPECT_EQ(cnt, 1);
}

}  // namespace
