// A protocol's step as a TracedRun: what ProtocolRun::traced() hands a window.
#pragma once

#include <memory>
#include <utility>

#include "RunChannel.h"
#include "TracedRun.h"

namespace ulvamir {

// Keeps the channel (and so the scenario a step points to) alive as long as the run, and
// copies whole for clone(): Step is the protocol's copyable state machine (see RunDriver).
template <class Step> class SteppedRun final : public TracedRun {
public:
    SteppedRun(RunChannel channel, Step step) : channel_(std::move(channel)), step_(step) {}

    void step(TraceSurface& surface) override {
        if (!step_.done())
            step_.advance(surface);
    }
    bool finished() const override { return step_.done(); }
    RunCounts counts() const override { return step_.counts(); }
    std::unique_ptr<TracedRun> clone() const override {
        return std::make_unique<SteppedRun>(*this);
    }

private:
    RunChannel channel_;
    Step step_;
};

} // namespace ulvamir
