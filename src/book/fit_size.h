#pragma once
// The page size arithmetic: single precision, every conversion to an integer truncating.
// A size of 0 x 0 means "no redraw".

#include <QSize>

#include "geometry.h"

// The size a page of `image` pixels is redrawn to when pages are fitted to the portrait `screen`
// in points in orientation `orient` (1, 2 portrait; 3, 4 landscape); 0 x 0 for other codes.
QSize FitScreenSize(CGSize image, int orient, CGSize screen = kPhoneScreen);

// Whether `image` differs from `previous` in shape, width or height by more than 5 percent.
// A quotient that is not a number counts as within the band.
bool DiffersByMoreThan5Percent(CGSize image, CGSize previous);

// For a page above 1390 pixels on a side, the size with its longer side 1000; else 0 x 0.
QSize LimitedSize(CGSize image);
