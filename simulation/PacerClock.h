// The clock a demo delay is measured with, as an interface so tests can drive time.
#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace ulvamir {

class PacerClock {
public:
    using Time = std::chrono::steady_clock::time_point;

    virtual ~PacerClock() = default;
    virtual Time now() = 0;
    // Waits with lock held on entry and on return, until deadline, until wake is notified, or
    // spuriously; the caller checks its condition again either way.
    virtual void waitUntil(std::unique_lock<std::mutex>& lock, std::condition_variable& wake,
                           Time deadline) = 0;

    // The monotonic clock of the system.
    static PacerClock& steady();
};

} // namespace ulvamir
