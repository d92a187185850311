// One protocol's run over the parameters of one series point: display-free or traced.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

#include "RunChannel.h"
#include "RunCounts.h"
#include "TracedRun.h"

namespace ulvamir {

// Made once per series point and then asked for any number of runs; run() and traced() are
// const and may be called from several threads at once. run() runs to the end, or until
// *cancel becomes true (looked at every few milliseconds); then the counts have cancelled =
// true. New blocks are added to *blocksDone as the run goes, so a progress display can
// follow long runs.
class ProtocolRun {
public:
    virtual ~ProtocolRun() = default;
    virtual RunCounts run(const RunChannel& channel, const std::atomic<bool>* cancel = nullptr,
                          std::atomic<std::int64_t>* blocksDone = nullptr) const = 0;
    RunCounts run(std::uint32_t seed, const std::atomic<bool>* cancel = nullptr,
                  std::atomic<std::int64_t>* blocksDone = nullptr) const {
        return run(RunChannel::seeded(seed), cancel, blocksDone);
    }
    // The same run, step by step. It keeps a reference to this object: keep it alive.
    virtual std::unique_ptr<TracedRun> traced(const RunChannel& channel) const = 0;
};

} // namespace ulvamir
