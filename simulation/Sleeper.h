// The worker's delay between demo steps, as an interface so tests never sleep.
#pragma once

namespace ulvamir {

class Sleeper {
public:
    virtual ~Sleeper() = default;
    virtual void sleepSeconds(int seconds) = 0;
};

} // namespace ulvamir
