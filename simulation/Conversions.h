// Text <-> integer conversions used for the run parameters and the results.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace ulvamir {

// Converts text to a 32-bit signed integer. Accepted: leading spaces (the space
// character only), then either an optional "+"/"-" directly followed by decimal digits
// in -2147483648..2147483647, or a hexadecimal number introduced by "$", "x", "X", "0x"
// or "0X" with at most 8 significant digits (values above 7FFFFFFF wrap to negative).
// Nothing may follow. Anything else throws ConversionError naming the whole text.
std::int32_t StrToInt(std::u16string_view text);

// Plain decimal digits, "-" before a negative number, no grouping.
std::u16string IntToStr(std::int64_t value);

} // namespace ulvamir
