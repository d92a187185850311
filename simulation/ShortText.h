// A text kept in place: a display cell rewritten at every step without touching the heap.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "Text.h"

namespace ulvamir {

// Texts of up to kInline characters (every text the engine writes: blocks of up to 55
// characters and the fixed words) live in a buffer inside the object, so writing one is a
// short copy; a longer text goes to a string on the heap.
class ShortText {
public:
    static constexpr std::size_t kInline = 64;

    ShortText() = default;
    ShortText(std::u16string_view text) { assign(text); }

    void assign(std::u16string_view text) {
        size_ = text.size();
        if (size_ <= kInline)
            copyChars(inline_.data(), text.data(), size_);
        else
            long_.assign(text);
    }

    std::u16string_view view() const {
        return size_ <= kInline ? std::u16string_view(inline_.data(), size_)
                                : std::u16string_view(long_);
    }
    std::u16string str() const { return std::u16string(view()); }

private:
    std::size_t size_ = 0;
    std::array<char16_t, kInline> inline_{};
    std::u16string long_;
};

} // namespace ulvamir
