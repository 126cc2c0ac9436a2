/*
 * Holds one process-wide flag that the setter overwrites and the getter returns.
 */
#include "reduced_motion.h"

namespace {
bool reducesMotion = false;
}  // namespace

bool DesktopReducesMotion() {
    return reducesMotion;
}

void SetDesktopReducesMotion(bool reduces) {
    reducesMotion = reduces;
}
