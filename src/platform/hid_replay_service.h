#pragma once
// Recorded accelerometer reports played back as the event system's service, for tests, demos
// and machines without a sensor: a text file with one "x y z" report a line (components of
// gravity in g, the phone's signs), played at the report interval the service is given.

#include <QString>
#include <array>
#include <memory>
#include <vector>

#include "hid_event_system.h"

using AccelerometerReport = std::array<float, 3>;

// The reports of a replay file; blank lines, lines starting with "#" and lines that are not
// three numbers are passed over; at most about a million are kept. False when the file cannot
// be read.
bool ReadAccelerometerReplay(const QString &hostPath, std::vector<AccelerometerReport> *reports);

// Makes the replay file the event system's service from now on; an empty path goes back to the
// machine's sensor.
void SetAccelerometerReplayFile(const QString &hostPath);
// The service playing the replay file; null when none was set or it cannot be read.
std::unique_ptr<HIDService> AccelerometerReplayService();
