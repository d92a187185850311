// The two stations of the link and the status colours.
#pragma once

#include <cstdint>

namespace ulvamir {

enum class Station { A = 0, B = 1 };

inline constexpr int stationIndex(Station s) {
    return static_cast<int>(s);
}

struct Rgb {
    std::uint8_t red = 0, green = 0, blue = 0;
    friend bool operator==(const Rgb&, const Rgb&) = default;
};

inline constexpr Rgb kLime{0, 255, 0};
inline constexpr Rgb kRed{255, 0, 0};

} // namespace ulvamir
