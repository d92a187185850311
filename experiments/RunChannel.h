// Where a run's hits come from: the generator from a seed, or a loss scenario.
#pragma once

#include <cstdint>
#include <memory>

#include "LossScenario.h"

namespace ulvamir {

struct RunChannel {
    std::uint32_t seed = 0;                     // the generator's seed, without a scenario
    std::shared_ptr<const LossScenario> losses; // when set: these hits, and no draw at all

    static RunChannel seeded(std::uint32_t seed) { return RunChannel{seed, nullptr}; }
    static RunChannel scripted(LossScenario scenario) {
        return RunChannel{0, std::make_shared<const LossScenario>(std::move(scenario))};
    }
};

} // namespace ulvamir
