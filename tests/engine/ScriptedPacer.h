// A pacer for tests: counts the delays instead of waiting, and lets a test act at each one.
#pragma once

#include <functional>

#include "Pacer.h"

namespace ulvamir::test {

class ScriptedPacer final : public Pacer {
public:
    void delay() override;
    void interrupt() override { ++interrupts; }

    int delays = 0;
    int interrupts = 0;
    // Called in each delay with the number of delays so far (on the worker's thread).
    std::function<void(int)> onDelay;
};

} // namespace ulvamir::test
