#pragma once
// A fresh page viewer on screen for the viewer's widget tests: 320 x 480 points, no status bar,
// the settings at their defaults, no reading positions, its files under a temporary folder.

#include <QTemporaryDir>

#include "image_view.h"

// What a fresh viewer starts from, for a test that puts it on screen itself.
void ResetViewerState(const QTemporaryDir &dir);

// Null when the window could not be shown.
ImageView *ShowFreshViewer(const QTemporaryDir &dir, ImageViewDelegate *delegate);
