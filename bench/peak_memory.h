#pragma once
// The process's peak resident memory, from Linux's /proc, for the benchmarks that report it.

#include <fstream>
#include <string>

// Peak resident memory since the last reset, in MiB; the reset starts a new peak.
inline double PeakMiB() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
    }
    return 0;
}
inline void ResetPeak() {
    std::ofstream("/proc/self/clear_refs") << "5";
}
