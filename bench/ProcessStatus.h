// The benchmarks' reading of this process's own status (/proc/self/status).
#pragma once

namespace ProcessStatus {

// A field of /proc/self/status in kB ("VmHWM": the peak resident memory), or -1.
long kilobytes(const char* field);

} // namespace ProcessStatus
