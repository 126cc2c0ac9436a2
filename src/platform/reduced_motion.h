#pragma once
// Whether the desktop asks programs to spare the user animations, as the shell last learnt it
// from the desktop (desktop_motion.h); false until it is told otherwise.

bool DesktopReducesMotion();
void SetDesktopReducesMotion(bool reduces);
