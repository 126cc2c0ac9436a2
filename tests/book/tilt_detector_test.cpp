#include "tilt_detector.h"

#include <gtest/gtest.h>

#include <QtGlobal>
#include <cmath>
#include <limits>
#include <vector>

#include "keyboard_tilt.h"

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
    {"InfiniteReportIsPassedOver",
     {{0.0f, kSettled}, {std::numeric_limits<float>::infinity(), 1}, {0.2f, 60}},
     {{kSettled + 1 + 28, TiltTurn::Next}}},
    {"ReportThatIsNotANumberIsPassedOver",
     {{0.0f, kSettled}, {std::numeric_limits<float>::quiet_NaN(), 1}, {-0.2f, 60}},
     {{kSettled + 1 + 28, TiltTurn::Previous}}},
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

// Reports the size of the largest floats would overflow the average; each is passed over, so the
// state stays finite whatever comes.
TEST(TiltDetectorState, AverageNeverBecomesInfinite) {
    averagex = 0.0f;
    cnt = 0;
    flag1 = 0;
    flag2 = 0;
    for (int round = 0; round < 10; ++round) {
        for (const float gx : {3.4e38f, -3.4e38f, std::numeric_limits<float>::infinity(),
                               std::numeric_limits<float>::quiet_NaN()}) {
            DetectTilt(gx);
            ASSERT_TRUE(std::isfinite(averagex)) << round;
        }
    }
}

TEST(TiltDetectorState, AverageIsSinglePrecisionInTheStatedOrder) {
    averagex = 0.3f;
    cnt = 0;
    DetectTilt(0.7f);
    const float expected = ((0.3f * 19) / 20) + (0.7f / 20);
    EXPECT_EQ(averagex, expected);
    EXPECT_EQ(cnt, 1);
}

// Keyboard tilt through the detector, report by report (30 a second), without a clock: each
// press of an arrow key is one quick tilt and back. A release plays no part (the end-to-end tilt
// test holds keys for various times).
struct KeyPress {
    int key;
    double at;  // seconds after the first report
};

struct KeyTiltCase {
    const char *name;
    std::vector<KeyPress> presses;
    int nexts;
    int previouses;
    int detectorAtStart;  // reports the detector has taken before the first press
    int firstTurnWithin;  // reports after the first press
};

void PrintTo(const KeyTiltCase &row, std::ostream *out) {
    *out << row.name;
}

class KeyboardTiltThroughDetector : public testing::TestWithParam<KeyTiltCase> {};

TEST_P(KeyboardTiltThroughDetector, EachPressTurnsOnePageWithinASecond) {
    const KeyTiltCase &row = GetParam();
    averagex = TiltGesture::kRest[0];
    cnt = row.detectorAtStart;
    flag1 = flag2 = 0;
    TiltGesture gesture;
    int nexts = 0, previouses = 0, report = 0;
    std::vector<int> turnReports;
    size_t pressed = 0;
    for (; report < 30 * 60; ++report) {
        while (pressed < row.presses.size() && row.presses[pressed].at * 30 <= report) {
            gesture.press(row.presses[pressed++].key);
        }
        if (pressed == row.presses.size() && !gesture.active()) break;
        const TiltTurn turn = DetectTilt(gesture.next()[0]);
        if (turn != TiltTurn::None) turnReports.push_back(report);
        nexts += turn == TiltTurn::Next;
        previouses += turn == TiltTurn::Previous;
    }
    EXPECT_EQ(nexts, row.nexts);
    EXPECT_EQ(previouses, row.previouses);
    ASSERT_FALSE(turnReports.empty());
    EXPECT_LE(turnReports.front() - int(row.presses.front().at * 30), row.firstTurnWithin);
    // Once the reports have stopped the detector has settled: a device at rest turns nothing.
    EXPECT_EQ(flag1 + flag2, 0);
    EXPECT_LT(qAbs(averagex - TiltGesture::kRest[0]), 0.05f);
    for (int i = 0; i < 300; ++i) EXPECT_EQ(DetectTilt(TiltGesture::kRest[0]), TiltTurn::None);
}

// A lone press turns its page within a second (30 reports); presses that come meanwhile follow.
const KeyTiltCase kKeyCases[] = {
    {"RightOnTheDetectorsFirstReports", {{Qt::Key_Right, 0.0}}, 1, 0, 0, 30},
    {"RightOnASettledDetector", {{Qt::Key_Right, 0.0}}, 1, 0, 100, 30},
    {"LeftTurnsBack", {{Qt::Key_Left, 0.0}}, 0, 1, 100, 30},
    {"ThreeQuickPressesTurnThree",
     {{Qt::Key_Right, 0.0}, {Qt::Key_Right, 0.15}, {Qt::Key_Right, 0.3}},
     3,
     0,
     100,
     30},
    {"ForwardThenBack", {{Qt::Key_Right, 0.0}, {Qt::Key_Left, 0.5}}, 1, 1, 100, 30},
    {"UpAndDownTurnNothingButRightStillTurns",
     {{Qt::Key_Up, 0.0}, {Qt::Key_Down, 0.1}, {Qt::Key_Right, 0.2}},
     1,
     0,
     100,
     45},
};

INSTANTIATE_TEST_SUITE_P(Table, KeyboardTiltThroughDetector, testing::ValuesIn(kKeyCases),
                         [](const testing::TestParamInfo<KeyTiltCase> &info) {
                             return std::string(info.param.name);
                         });

TEST(KeyboardTiltGesture, RestsAfterItsTiltAndIgnoresOtherKeys) {
    TiltGesture gesture;
    gesture.press(Qt::Key_A);
    EXPECT_FALSE(gesture.active());
    gesture.press(Qt::Key_Right);
    int reports = 0;
    float highest = 0.0f;
    while (gesture.active()) {
        highest = std::max(highest, gesture.next()[0]);
        ++reports;
    }
    EXPECT_EQ(highest, TiltGesture::kLean);
    EXPECT_EQ(reports, TiltGesture::kLeadInReports + TiltGesture::kTiltReports +
                           TiltGesture::kSettleReports);
}

}  // namespace
