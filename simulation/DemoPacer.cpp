// The delay of a demo step: as long as the speed slider's current position says.
#include "DemoPacer.h"

#include <algorithm>

namespace ulvamir {

DemoPacer::DemoPacer(PacerClock& clock) : clock_(clock) {}

void DemoPacer::setSpeed(int speed) {
    {
        std::lock_guard lock(mutex_);
        speed_ = std::clamp(speed, kMinSpeed, kMaxSpeed);
    }
    wake_.notify_all();
}

int DemoPacer::speed() const {
    std::lock_guard lock(mutex_);
    return speed_;
}

void DemoPacer::delay() {
    std::unique_lock lock(mutex_);
    const PacerClock::Time start = clock_.now();
    // The end is worked out again after every wake-up, from the speed of that moment.
    while (!interrupted_) {
        if (serveRequested_) {
            serveRequested_ = false;
            if (serve_) {
                lock.unlock();
                serve_();
                lock.lock();
            }
            continue;
        }
        const PacerClock::Time end = start + std::chrono::seconds(delaySeconds(speed_));
        if (clock_.now() >= end)
            return;
        clock_.waitUntil(lock, wake_, end);
    }
}

void DemoPacer::interrupt() {
    {
        std::lock_guard lock(mutex_);
        interrupted_ = true;
    }
    wake_.notify_all();
}

void DemoPacer::wakeToServe() {
    {
        std::lock_guard lock(mutex_);
        serveRequested_ = true;
    }
    wake_.notify_all();
}

void DemoPacer::rearm() {
    std::lock_guard lock(mutex_);
    interrupted_ = false;
}

} // namespace ulvamir
