// The newest lines of a log, kept in one flat buffer of fixed-size slots.
#include "LogRing.h"

#include <algorithm>
#include <cstring>

namespace ulvamir {

// A capacity of 0 becomes 1, so the modulo in line() and the wrap of next_ always have a slot to
// land on.
LogRing::LogRing(std::size_t capacity)
    : capacity_(std::max<std::size_t>(capacity, 1)), sizes_(capacity_, 0) {}

// Storage, sizes and stride are kept; old text becomes unreachable because no line is counted as
// kept.
void LogRing::clear() {
    total_ = 0;
    next_ = 0;
}

void LogRing::widen(std::size_t stride, std::vector<char16_t> chars) {
    // A stride of 0 means nothing was stored yet, so there is nothing to move.
    for (std::size_t slot = 0; slot < capacity_ && stride_ > 0; ++slot)
        std::memcpy(chars.data() + slot * stride, chars_.data() + slot * stride_,
                    sizes_[slot] * sizeof(char16_t));
    chars_ = std::move(chars);
    stride_ = stride;
}

std::u16string_view LogRing::line(std::uint64_t n) const {
    const auto slot = static_cast<std::size_t>(n % capacity_);
    return std::u16string_view(chars_.data() + slot * stride_, sizes_[slot]);
}

void LogRing::copySlots(const LogRing& from, std::size_t slot, std::size_t count) {
    if (count == 0)
        return;
    // With equal strides the slots line up, so the chars and sizes each move in one block.
    if (from.stride_ == stride_) {
        std::memcpy(chars_.data() + slot * stride_, from.chars_.data() + slot * stride_,
                    count * stride_ * sizeof(char16_t));
        std::memcpy(sizes_.data() + slot, from.sizes_.data() + slot, count * sizeof(std::uint32_t));
        return;
    }
    for (std::size_t s = slot; s < slot + count; ++s) {
        const std::u16string_view text(from.chars_.data() + s * from.stride_, from.sizes_[s]);
        copyChars(chars_.data() + s * stride_, text.data(), text.size());
        sizes_[s] = from.sizes_[s];
    }
}

void LogRing::copyFrom(const LogRing& from, std::uint64_t first) {
    // Widening first lets every line of from fit a slot here.
    if (from.stride_ > stride_)
        widen(from.stride_);
    first = std::max(first, from.oldest());
    if (first < from.total_) {
        const auto begin = static_cast<std::size_t>(first % capacity_);
        const auto count = static_cast<std::size_t>(from.total_ - first);
        // The run may wrap past the last slot: capacity 4, first 6, total 9 gives begin 2, count
        // 3, so slots 2 and 3, then slot 0.
        const std::size_t head = std::min(count, capacity_ - begin);
        copySlots(from, begin, head);
        copySlots(from, 0, count - head);
    }
    total_ = from.total_;
    next_ = from.next_;
}

} // namespace ulvamir
