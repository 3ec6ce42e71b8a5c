// How much memory this process holds, and the most it held lately, for tests that a reader stays small.
#pragma once

#include <QtGlobal>

#include <fstream>
#include <string>
#include <unistd.h>

namespace testsupport {

// The memory this process holds now, from /proc/self/statm.
inline qint64 residentBytes() {
    std::ifstream statm("/proc/self/statm");
    qint64 size = 0;
    qint64 resident = 0;
    statm >> size >> resident;
    return resident * ::sysconf(_SC_PAGESIZE);
}

// The most this process has held since resetPeakResident, from
// /proc/self/status: a buffer read and freed again between two looks at
// statm shows here.
inline qint64 peakResidentBytes() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stoll(line.substr(6)) * 1024;
    }
    return 0;
}

// False where the kernel does not let the mark be reset.
inline bool resetPeakResident() {
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5";
    return bool(clear.flush());
}

// What running `work` added to the memory held: the larger of what stays
// held after it and the peak during it.
template <typename Work>
qint64 memoryGrownBy(Work work) {
    const qint64 before = residentBytes();
    const bool peakKnown = resetPeakResident();
    work();
    const qint64 after = residentBytes() - before;
    const qint64 peak = peakKnown ? peakResidentBytes() - before : 0;
    return after > peak ? after : peak;
}

} // namespace testsupport
