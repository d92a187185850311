// What one run yields: the counters the results dialog shows and the loop's step count.
#pragma once

#include <cstdint>

namespace ulvamir {

struct RunCounts {
    std::int64_t Nres = 0;  // re-request episodes; for a classic protocol, retransmissions
    std::int32_t Nsent = 0; // new blocks each station sent (delivered, for a classic protocol)
    std::int64_t steps = 0; // iterations of the main loop, return steps included
    bool cancelled = false; // the run was cut short by a cancel request; counts are partial
    friend bool operator==(const RunCounts&, const RunCounts&) = default;
};

} // namespace ulvamir
