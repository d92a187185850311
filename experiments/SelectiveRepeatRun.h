// Selective repeat on the simulator's channel: send on; resend only the errored blocks.
#pragma once

#include "ClassicRun.h"
#include "Protocol.h"

namespace ulvamir {

class SelectiveRepeatRun : public ClassicRun {
public:
    static const Protocol kProtocol;

    explicit SelectiveRepeatRun(const RunParameters& params) : ClassicRun(params, kProtocol) {}
    using ProtocolRun::run;
    RunCounts run(const RunChannel& channel, const std::atomic<bool>* cancel = nullptr,
                  std::atomic<std::int64_t>* blocksDone = nullptr) const override;
    std::unique_ptr<TracedRun> traced(const RunChannel& channel) const override;

    static TheoryValues theory(std::int32_t k, std::int32_t p, std::int32_t h, std::int32_t N);
};

} // namespace ulvamir
