// The one-way channel of a classic protocol's traced run: a hit per transmission.
#pragma once

#include <cstdint>

#include "LossScenario.h"
#include "PassDraws.h"
#include "RandomSource.h"
#include "RunChannel.h"

namespace ulvamir {

// Answers, transmission by transmission in the order they are made, whether each is hit:
// from the scenario when the run has one (no draw at all), else from one block pass of the
// generator per transmission, as the display-free run draws them. Copyable: a copy goes on
// with the same draws.
class ClassicChannel {
public:
    ClassicChannel(const PassDraws& pass, const RunChannel& channel)
        : pass_(&pass), losses_(channel.losses.get()),
          state_(RandomSource::seededState(channel.seed)), seed_(channel.seed) {}

    bool send(std::int64_t block, std::int32_t attempt) {
        if (losses_ != nullptr)
            return losses_->hits(TraceDirection::AtoB, block, attempt);
        if (!pass_->canHit())
            return false;
        const bool hit = pass_->anyHit(state_);
        state_ = pass_->after(state_);
        return hit;
    }
    // Whether hits come from the generator (a run that may never end is then watched for).
    bool drawn() const { return losses_ == nullptr; }
    std::uint32_t seed() const { return seed_; }

private:
    const PassDraws* pass_;
    const LossScenario* losses_;
    std::uint32_t state_;
    std::uint32_t seed_;
};

} // namespace ulvamir
