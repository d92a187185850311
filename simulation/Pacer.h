// The worker's delay between demo steps, as an interface so tests and benchmarks never sleep.
#pragma once

namespace ulvamir {

// TransmitLoop calls delay() wherever a demo step pauses for the operator (never in
// experiment mode). interrupt() is called from another thread when the run must end at once
// (Stop, a Start during the run, closing the window): the delay in progress and every later
// one return at once, until rearm() before the next run.
class Pacer {
public:
    virtual ~Pacer() = default;
    virtual void delay() = 0;
    virtual void interrupt() {}
    virtual void rearm() {}
};

} // namespace ulvamir
