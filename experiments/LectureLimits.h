// The largest run the lecture window (ulvamir-protocols) shows step by step.
#pragma once

#include <cstdint>

namespace ulvamir {

// The window keeps a run's steps as checkpoints and re-runs them when scrolled back; beyond
// these N and h it would make its user wait. The lab refuses to open a point beyond them.
struct LectureLimits {
    static constexpr std::int32_t kMinN = 1;
    static constexpr std::int32_t kMaxN = 10000000;
    static constexpr std::int32_t kMaxH = 10000;
};

} // namespace ulvamir
