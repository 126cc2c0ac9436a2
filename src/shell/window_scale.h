#pragma once
// The window shows 320 x 480 points at a whole-number scale: the one asked for with --scale, or
// the largest that fits the desktop. Qt applies it (QT_SCALE_FACTOR) on top of the desktop's own
// device pixel ratio, so it must be known before Qt starts.

// Before the QApplication exists: applies --scale N, if given.
void ApplyWindowScale(int argc, char **argv);
// After it exists: when no scale was chosen and a larger one fits the desktop, starts this
// program again with that scale and does not return; otherwise returns.
void RelaunchAtFittingScale(int argc, char **argv);
