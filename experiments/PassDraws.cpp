// The draws of one block's error pass, asked only whether any of them hits.
#include "PassDraws.h"

namespace ulvamir {

PassDraws::PassDraws(std::int32_t p, std::int64_t draws)
    : rule_(p), draws_(draws), pass_(RandomSource::jump(static_cast<std::uint64_t>(draws))) {
    steps_.reserve(static_cast<std::size_t>(draws));
    RandomSource::Jump j;
    for (std::int64_t i = 0; i < draws; ++i) {
        j = j.oneMore();
        steps_.push_back(j);
    }
}

} // namespace ulvamir
