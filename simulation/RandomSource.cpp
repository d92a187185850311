// The random source of the error model: a 32-bit linear congruential generator.
#include "RandomSource.h"

#include <ctime>

namespace ulvamir {

std::uint32_t RandomSource::timeSeed() {
    return static_cast<std::uint32_t>(std::time(nullptr));
}

} // namespace ulvamir
