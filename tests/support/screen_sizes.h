#pragma once
// The screens the fit, zoom and touch tables run on: the phone's, where the figures are the
// listed ones, then a taller and a wider one, where the rules that scale with the screen hold.

#include <string>
#include <tuple>

#include "geometry.h"

inline constexpr CGSize kTableScreens[] = {kPhoneScreen, {320, 640}, {768, 480}};

// A table case's test name followed by the screen's size, "name_320x640".
template <typename Info>
std::string ScreenCaseName(const Info &info) {
    const CGSize screen = std::get<0>(info.param);
    return std::string(std::get<1>(info.param).name) + "_" + std::to_string(int(screen.width)) +
           "x" + std::to_string(int(screen.height));
}
