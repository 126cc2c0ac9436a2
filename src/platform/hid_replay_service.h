#pragma once
// Recorded accelerometer reports played back as the event system's service, for tests, demos
// and machines without a sensor: a text file with one "x y z" report a line (components of
// gravity in g, the phone's signs), played at the report interval the service is given.

#include <QByteArray>
#include <QString>
#include <array>
#include <memory>
#include <vector>

#include "hid_event_system.h"

using AccelerometerReport = std::array<float, 3>;

// Why a replay file cannot be played: the first line that is not a report (counted from 1,
// with the start of its text escaped for a terminal), or line 0 and the reason when the file
// cannot be read or is not a regular file.
struct ReplayFileFault {
    int line = 0;
    QByteArray text;
    QString reason;
};

// The reports of a replay file (a path string, path_bytes.h); blank lines and lines starting with
// "#" are passed over; at most about a million are kept, and a line over 256 bytes is a fault.
// False, with the fault when asked for, when the file cannot be read or holds a line that is not
// three numbers.
bool ReadAccelerometerReplay(const QString &hostPath, std::vector<AccelerometerReport> *reports,
                             ReplayFileFault *fault = nullptr);

// Makes the replay file the event system's service from now on; an empty path goes back to the
// machine's sensor.
void SetAccelerometerReplayFile(const QString &hostPath);
// The service playing the replay file; null when none was set or it cannot be read.
std::unique_ptr<HIDService> AccelerometerReplayService();
