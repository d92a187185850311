// Lines of text kept end to end in one buffer, which is kept when the lines are cleared.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

namespace ulvamir {

// A refresh may carry a whole log's capacity of lines at once. Kept as one string each, they
// would cost an allocation per line, and fresh memory for every one of them; here they cost
// two buffers, reused from one batch to the next.
class LineBatch {
public:
    std::size_t size() const { return ends_.size(); }
    bool empty() const { return ends_.empty(); }

    // Line i, 0 the oldest.
    std::u16string_view line(std::size_t i) const {
        const std::size_t begin = i == 0 ? 0 : ends_[i - 1];
        return std::u16string_view(chars_.data() + begin, ends_[i] - begin);
    }

    void append(std::u16string_view line) {
        chars_.insert(chars_.end(), line.begin(), line.end());
        ends_.push_back(chars_.size());
    }
    // Drops the lines, keeping the storage.
    void clear();
    // Makes room for the given numbers of lines and characters in all, and writes it once, so
    // that filling it later finds its memory ready (fresh memory costs a page fault per page).
    void reserve(std::size_t lines, std::size_t chars);

private:
    std::vector<char16_t> chars_;
    std::vector<std::size_t> ends_; // where each line ends in chars_
};

} // namespace ulvamir
