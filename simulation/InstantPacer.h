// A pacer whose delays end at once: for runs that nobody watches (tests, benchmarks).
#pragma once

#include "Pacer.h"

namespace ulvamir {

class InstantPacer final : public Pacer {
public:
    void delay() override {}
};

} // namespace ulvamir
