#pragma once
// Chooses where the device's orientation and accelerometer reports come from on this machine:
// a replay file and a fixed orientation from the options, else the machine's own sensors.

#include "launch_options.h"

void ConfigureDeviceSources(const LaunchOptions &options);
