// The finished points of one series, appended on one thread and read on another.
#include "PointStore.h"

#include <algorithm>
#include <stdexcept>

namespace ulvamir {

// Rounds up: a capacity of 10000 gives three chunk slots, none allocated yet; the table never
// resizes, so a reader indexing it needs no lock.
PointStore::PointStore(std::size_t capacity)
    : capacity_(capacity), chunks_((capacity + kChunk - 1) / kChunk) {}

PointStore::PointStore(std::vector<PointResult> points) : PointStore(points.size()) {
    for (PointResult& point : points)
        push(std::move(point));
}

void PointStore::push(PointResult point) {
    const std::size_t at = size_.load(std::memory_order_relaxed);
    if (at >= capacity_)
        throw std::length_error("more points than the series holds");
    std::unique_ptr<PointResult[]>& chunk = chunks_[at / kChunk];
    if (!chunk)
        chunk = std::make_unique<PointResult[]>(std::min(kChunk, capacity_ - at));
    chunk[at % kChunk] = std::move(point);
    // Release after the move, so a reader whose acquire load sees at + 1 sees that point whole.
    size_.store(at + 1, std::memory_order_release);
}

} // namespace ulvamir
