// A clock for demo delays whose time moves only when a waiting pacer lets it.
#include "FakeClock.h"

namespace ulvamir::test {

void FakeClock::waitUntil(std::unique_lock<std::mutex>& lock, std::condition_variable&,
                          Time deadline) {
    const Duration until = std::chrono::duration_cast<Duration>(deadline - Time());
    if (actions_.empty() || actions_.begin()->first >= until) {
        now_ = std::max(now_, until);
        return;
    }
    auto next = actions_.begin();
    now_ = std::max(now_, next->first);
    const std::function<void()> action = std::move(next->second);
    actions_.erase(next);
    lock.unlock();
    action();
    lock.lock();
}

} // namespace ulvamir::test
