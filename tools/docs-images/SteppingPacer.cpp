#include <cstdio>
// A demo pacer that holds the worker at every delay until the window's thread lets it go.
#include "SteppingPacer.h"

SteppingPacer::SteppingPacer(std::function<void(int)> onDelay) : onDelay_(std::move(onDelay)) {}

void SteppingPacer::sleepSeconds(int) {
    std::unique_lock lock(mutex_);
    if (interrupted_)
        return;
    const int delay = ++delays_;
    lock.unlock();
    onDelay_(delay);
    lock.lock();
    wake_.wait(lock, [&] { return interrupted_ || released_ >= delay; });
}

void SteppingPacer::release(int delay) {
    {
        std::lock_guard lock(mutex_);
        released_ = delay;
    }
    wake_.notify_all();
}

void SteppingPacer::interrupt() {
    {
        std::lock_guard lock(mutex_);
        interrupted_ = true;
    }
    wake_.notify_all();
}

void SteppingPacer::rearm() {
    std::lock_guard lock(mutex_);
    interrupted_ = false;
    delays_ = 0;
    released_ = 0;
}
