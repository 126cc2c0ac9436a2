#include "tilt_detector.h"

#include <climits>
#include <cmath>

float averagex = 0.0f;
int cnt = 0;
uint8_t flag1 = 0;
uint8_t flag2 = 0;

namespace {

constexpr int kWarmUp = 19;
constexpr float kArm = 0.1f;
constexpr float kFire = 0.05f;

}  // namespace

TiltTurn DetectTilt(float gx) {
    // Single precision, in this order of operations. A report that would make the average
    // infinite or not a number is passed over: the state could never come back from it.
    const float average = ((averagex * 19) / 20) + (gx / 20);
    if (!std::isfinite(gx) || !std::isfinite(average)) return TiltTurn::None;
    averagex = average;
    if (cnt < INT_MAX) ++cnt;  // years of reports would otherwise overflow it
    if (cnt <= kWarmUp) return TiltTurn::None;
    const float d = averagex - gx;  // how far the report lies below the average
    if (d < -kArm && !flag1 && !flag2) flag1 = 1;
    if (d > kArm && !flag1 && !flag2) flag2 = 1;
    TiltTurn turn = TiltTurn::None;
    if (flag1 && std::fabs(d) < kFire) {
        turn = TiltTurn::Next;
        flag1 = 0;
    }
    if (flag2 && std::fabs(d) < kFire) {
        turn = TiltTurn::Previous;
        flag2 = 0;
    }
    return turn;
}
