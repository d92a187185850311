// One protocol's display-free run over the parameters of one series point.
#pragma once

#include <atomic>
#include <cstdint>

#include "RunCounts.h"

namespace ulvamir {

// Made once per series point and then asked for any number of runs; run() is const and may be
// called from several threads at once. Runs to the end, or until *cancel becomes true (looked
// at every few milliseconds); then the counts have cancelled = true. New blocks are added to
// *blocksDone as the run goes, so a progress display can follow long runs.
class ProtocolRun {
public:
    virtual ~ProtocolRun() = default;
    virtual RunCounts run(std::uint32_t seed, const std::atomic<bool>* cancel = nullptr,
                          std::atomic<std::int64_t>* blocksDone = nullptr) const = 0;
};

} // namespace ulvamir
