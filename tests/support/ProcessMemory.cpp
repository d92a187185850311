// The memory this process holds, as the kernel counts it, for the tests that watch it grow.
#include "ProcessMemory.h"

#include <fstream>
#include <sstream>
#include <string>

long ProcessMemory::residentKb() {
    return statusKb("VmRSS");
}

long ProcessMemory::peakResidentKb() {
    return statusKb("VmHWM");
}

long ProcessMemory::statusKb(const char* field) {
    const std::string wanted = std::string(field) + ':';
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(wanted, 0) != 0)
            continue;
        std::istringstream value(line.substr(wanted.size()));
        long kb = -1;
        value >> kb;
        return value ? kb : -1;
    }
    return -1;
}
