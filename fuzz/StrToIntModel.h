// The rules of integer text written out plainly, as a second opinion on StrToInt.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace ulvamir::fuzz {

// Knows nothing of StrToInt's code: walks the text one character at a time, keeps values in
// 64 bits and builds hexadecimal values by multiplying, not shifting.
class StrToIntModel {
public:
    // The value of the text, or nothing when the text is not a valid integer.
    static std::optional<std::int32_t> convert(std::u16string_view text);
    // The message a failed conversion must carry.
    static std::u16string failureMessage(std::u16string_view text);
};

} // namespace ulvamir::fuzz
