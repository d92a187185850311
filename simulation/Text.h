// Text helpers: the program's texts are UTF-16 so that every position counts one character.
#pragma once

#include <string>
#include <string_view>

namespace ulvamir {

// Converts UTF-16 text to UTF-8 (unpaired surrogates become U+FFFD).
std::string toUtf8(std::u16string_view text);

// Converts UTF-8 text to UTF-16 (invalid sequences become U+FFFD).
std::u16string fromUtf8(std::string_view text);

} // namespace ulvamir
