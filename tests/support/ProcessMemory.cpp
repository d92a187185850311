// The memory this process holds, as the kernel counts it, for the tests that watch it grow.
#include "ProcessMemory.h"

#include <fstream>
#include <sstream>
#include <string>

long ProcessMemory::residentKb() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) != 0)
            continue;
        std::istringstream fields(line.substr(6));
        long kb = -1;
        fields >> kb;
        return fields ? kb : -1;
    }
    return -1;
}
