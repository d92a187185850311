// The memory this process holds, as the kernel counts it, for the tests that watch it grow.
#pragma once

class ProcessMemory {
public:
    // The resident set size of this process in kB (VmRSS of /proc/self/status), or -1.
    static long residentKb();
    // The largest it has been so far (VmHWM), or -1.
    static long peakResidentKb();

private:
    static long statusKb(const char* field);
};
