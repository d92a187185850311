// Stop-and-wait on the simulator's channel: one block, then wait for its answer.
#pragma once

#include "ClassicRun.h"
#include "Protocol.h"

namespace ulvamir {

class StopAndWaitRun : public ClassicRun {
public:
    static const Protocol kProtocol;

    explicit StopAndWaitRun(const RunParameters& params) : ClassicRun(params, kProtocol) {}
    using ProtocolRun::run;
    RunCounts run(const RunChannel& channel, const std::atomic<bool>* cancel = nullptr,
                  std::atomic<std::int64_t>* blocksDone = nullptr) const override;
    std::unique_ptr<TracedRun> traced(const RunChannel& channel) const override;

    static TheoryValues theory(std::int32_t k, std::int32_t p, std::int32_t h, std::int32_t N);
};

} // namespace ulvamir
