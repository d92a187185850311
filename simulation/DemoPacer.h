// The delay of a demo step: as long as the speed slider's current position says.
#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>

#include "Pacer.h"
#include "PacerClock.h"

namespace ulvamir {

// A delay lasts (6 - speed) seconds counted from its start, with the speed as it is at each
// moment: raising the speed during a delay can end it at once (1 -> 5 two seconds into a
// five-second delay), lowering it stretches it (5 -> 1 makes it five seconds from its start).
// The window's slider sets the speed from its own thread; the worker waits on a condition
// variable that every speed change, interrupt and the deadline wake.
class DemoPacer final : public Pacer {
public:
    static constexpr int kMinSpeed = 1;
    static constexpr int kMaxSpeed = 5;

    explicit DemoPacer(PacerClock& clock = PacerClock::steady());

    // The slider position, 1..5 (values outside are clamped).
    void setSpeed(int speed);
    int speed() const;
    // The length of a delay at a speed: 6 - speed seconds.
    static int delaySeconds(int speed) { return 6 - speed; }

    void delay() override;
    void interrupt() override;
    void rearm() override;

    // Called on the delaying thread, outside the pacer's lock, after each wakeToServe during
    // a delay (the window has asked the display for something only the worker may read).
    // Set it before any delay.
    void setServe(std::function<void()> serve) { serve_ = std::move(serve); }
    // Wakes a delay in progress to call the serve function; the delay then goes on.
    void wakeToServe();

private:
    PacerClock& clock_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    int speed_ = kMaxSpeed;
    bool interrupted_ = false;
    bool serveRequested_ = false;
    std::function<void()> serve_;
};

} // namespace ulvamir
