// The clock a demo delay is measured with, as an interface so tests can drive time.
#include "PacerClock.h"

namespace ulvamir {

namespace {
class SteadyClock final : public PacerClock {
public:
    Time now() override { return std::chrono::steady_clock::now(); }
    void waitUntil(std::unique_lock<std::mutex>& lock, std::condition_variable& wake,
                   Time deadline) override {
        wake.wait_until(lock, deadline);
    }
};
} // namespace

PacerClock& PacerClock::steady() {
    static SteadyClock clock;
    return clock;
}

} // namespace ulvamir
