// A sleeper for tests: records each requested delay instead of sleeping.
#pragma once

#include <functional>
#include <vector>

#include "Sleeper.h"

namespace ulvamir::test {

class ScriptedSleeper final : public Sleeper {
public:
    void sleepSeconds(int seconds) override;

    // Seconds asked for, in order.
    std::vector<int> requested;
    // Called after each delay with the number of delays so far (on the worker's thread).
    std::function<void(int)> afterSleep;
};

} // namespace ulvamir::test
