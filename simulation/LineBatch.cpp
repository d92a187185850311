// Lines of text kept end to end in one buffer, which is kept when the lines are cleared.
#include "LineBatch.h"

namespace ulvamir {

void LineBatch::clear() {
    chars_.clear();
    ends_.clear();
}

void LineBatch::reserve(std::size_t lines, std::size_t chars) {
    // Growing past the lines kept and back writes the new room without losing them.
    if (lines > ends_.capacity()) {
        const std::size_t kept = ends_.size();
        ends_.resize(lines);
        ends_.resize(kept);
    }
    if (chars > chars_.capacity()) {
        const std::size_t kept = chars_.size();
        chars_.resize(chars);
        chars_.resize(kept);
    }
}

} // namespace ulvamir
