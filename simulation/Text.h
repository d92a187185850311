// Text helpers: the program's texts are UTF-16 so that every position counts one character.
#pragma once

#include <string>
#include <string_view>

namespace ulvamir {

// Converts UTF-16 text to UTF-8 (unpaired surrogates become U+FFFD).
std::string toUtf8(std::u16string_view text);

// Converts UTF-8 text to UTF-16 (invalid sequences become U+FFFD).
std::u16string fromUtf8(std::string_view text);

// Replaces the text of to with from. Display cells are mostly rewritten with texts of the
// same length, which are copied in place without the general replace routine.
inline void assignText(std::u16string& to, std::u16string_view from) {
    if (to.size() == from.size())
        std::char_traits<char16_t>::move(to.data(), from.data(), from.size());
    else
        to.assign(from);
}

} // namespace ulvamir
