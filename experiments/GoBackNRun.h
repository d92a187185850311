// Go-back-N on the simulator's channel: send on; after an error, resend from the errored block.
#pragma once

#include "ClassicRun.h"
#include "Protocol.h"

namespace ulvamir {

class GoBackNRun : public ClassicRun {
public:
    static const Protocol kProtocol;

    explicit GoBackNRun(const RunParameters& params);
    using ProtocolRun::run;
    RunCounts run(const RunChannel& channel, const std::atomic<bool>* cancel = nullptr,
                  std::atomic<std::int64_t>* blocksDone = nullptr) const override;
    std::unique_ptr<TracedRun> traced(const RunChannel& channel) const override;

    static TheoryValues theory(std::int32_t k, std::int32_t p, std::int32_t h, std::int32_t N);

private:
    class FastStep;
    RandomSource::Jump wasted_; // the passes of the h blocks sent while an answer is awaited
};

} // namespace ulvamir
