// The newest lines of a log, kept in one flat buffer of fixed-size slots.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "Text.h"

namespace ulvamir {

// Line n (counted from 0 since the last clear) lives in slot n mod capacity; each slot holds
// up to stride characters, the stride growing to the longest line seen (every line of a run
// has the same length, so it grows at most once per run). Appending is a short copy, and a
// run of lines is copied between two rings of the same stride in at most two block copies.
class LogRing {
public:
    explicit LogRing(std::size_t capacity);

    std::size_t capacity() const { return capacity_; }
    // Lines appended since the last clear; the newest min(total, capacity) are kept.
    std::uint64_t total() const { return total_; }
    // The oldest line still kept.
    std::uint64_t oldest() const { return total_ > capacity_ ? total_ - capacity_ : 0; }

    void append(std::u16string_view line) {
        if (line.size() > stride_)
            widen(line.size());
        copyChars(chars_.data() + next_ * stride_, line.data(), line.size());
        sizes_[next_] = static_cast<std::uint32_t>(line.size());
        next_ = next_ + 1 == capacity_ ? 0 : next_ + 1;
        ++total_;
    }
    void clear();

    std::size_t stride() const { return stride_; }
    // Zeroed storage for this ring at the given stride, made without touching the ring, so
    // that a caller may make it before taking a lock that guards the ring; widen takes it.
    std::vector<char16_t> storageFor(std::size_t stride) const {
        return std::vector<char16_t>(capacity_ * stride);
    }
    // Moves the lines into storage (from storageFor) laid out at the given, wider stride.
    void widen(std::size_t stride, std::vector<char16_t> storage);

    // Line n, oldest() <= n < total().
    std::u16string_view line(std::uint64_t n) const;

    // Makes this ring's lines from..total() - 1 and its total those of from (this ring's lines
    // from first on are replaced; lines before first stay). Both rings have the same capacity.
    void copyFrom(const LogRing& from, std::uint64_t first);

private:
    void widen(std::size_t stride) { widen(stride, storageFor(stride)); }
    void copySlots(const LogRing& from, std::size_t slot, std::size_t count);

    std::size_t capacity_;
    std::size_t stride_ = 0;
    std::size_t next_ = 0; // slot of the next line: total mod capacity
    std::uint64_t total_ = 0;
    std::vector<char16_t> chars_;
    std::vector<std::uint32_t> sizes_;
};

} // namespace ulvamir
