// Text helpers: the program's texts are UTF-16 so that every position counts one character.
#pragma once

#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>

namespace ulvamir {

// Converts UTF-16 text to UTF-8 (unpaired surrogates become U+FFFD).
std::string toUtf8(std::u16string_view text);

// Converts UTF-8 text to UTF-16 (invalid sequences become U+FFFD).
std::u16string fromUtf8(std::string_view text);

// Copies n characters between two ranges that do not partly overlap. The texts copied are
// short (5 to 55 characters), where a library call costs more than the copy: this copies in
// 16-, 8- or 4-byte pieces, the last piece ending at the last character (and overlapping the
// one before it), so no byte outside either range is touched. (The compiler, inlining this
// for a constant text, warns about the pieces of the branches that length never takes.)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Warray-bounds"
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wstringop-overread" // GCC's own; clang has no such warning
#endif
inline void copyChars(char16_t* to, const char16_t* from, std::size_t n) {
    if (n >= 8) {
        std::size_t i = 0;
        for (; i + 8 < n; i += 8)
            std::memcpy(to + i, from + i, 16);
        char16_t last[8];
        std::memcpy(last, from + n - 8, 16);
        std::memcpy(to + n - 8, last, 16);
    } else if (n >= 4) {
        char16_t piece[4], last[4];
        std::memcpy(piece, from, 8);
        std::memcpy(last, from + n - 4, 8);
        std::memcpy(to, piece, 8);
        std::memcpy(to + n - 4, last, 8);
    } else if (n >= 2) {
        char16_t piece[2], last[2];
        std::memcpy(piece, from, 4);
        std::memcpy(last, from + n - 2, 4);
        std::memcpy(to, piece, 4);
        std::memcpy(to + n - 2, last, 4);
    } else if (n == 1) {
        to[0] = from[0];
    }
}
#pragma GCC diagnostic pop

// Replaces the text of to with from. Display cells and repeater rows are mostly rewritten
// with texts of the same length, which are copied in place without the general replace
// routine.
inline void assignText(std::u16string& to, std::u16string_view from) {
    if (to.size() == from.size() && to.data() != from.data())
        copyChars(to.data(), from.data(), from.size());
    else
        to.assign(from);
}

} // namespace ulvamir
