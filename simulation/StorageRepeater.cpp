// A storage-repeater: one column of rows, oldest first, each row a data field kept as its letter.
#include "StorageRepeater.h"

#include <algorithm>

namespace ulvamir {

// Clamps the row count to at least 1 and sizes the chunk table by rounding up: 100000 rows with
// 65536-row chunks give 2 entries, each starting null.
StorageRepeater::StorageRepeater(std::int32_t rows)
    : rows_(std::max<std::int32_t>(rows, 1)), chunkRows_(std::min(rows_, kChunkRows)),
      chunkCount_((static_cast<std::size_t>(rows_) + static_cast<std::size_t>(chunkRows_) - 1) /
                  static_cast<std::size_t>(chunkRows_)),
      chunks_(new std::atomic<Cell*>[chunkCount_]) {
    for (std::size_t c = 0; c < chunkCount_; ++c)
        chunks_[c].store(nullptr, std::memory_order_relaxed);
}

StorageRepeater::~StorageRepeater() {
    // Chunks never made are still null, and delete[] on null does nothing.
    for (std::size_t c = 0; c < chunkCount_; ++c)
        delete[] chunks_[c].load(std::memory_order_relaxed);
}

char16_t StorageRepeater::cellAtSlot(std::size_t slot) const {
    const auto chunkRows = static_cast<std::size_t>(chunkRows_);
    // The acquire load pairs with the release store in nextChunk, so a chunk seen here is seen
    // with its zeroed cells.
    const Cell* chunk = chunks_[slot / chunkRows].load(std::memory_order_acquire);
    return chunk ? chunk[slot % chunkRows].load(std::memory_order_acquire) : 0;
}

char16_t StorageRepeater::cell(std::int32_t row) const {
    char16_t letter = 0;
    cells(row, 1, &letter);
    return letter;
}

void StorageRepeater::cells(std::int32_t first, std::int32_t count, char16_t* out) const {
    const auto rows = static_cast<std::size_t>(rows_);
    // Start is loaded once, so every row of one call maps through the same ring position.
    const std::size_t start = start_.load(std::memory_order_acquire);
    for (std::int32_t i = 0; i < count; ++i) {
        const std::int64_t row = std::int64_t{first} + i;
        if (row < 0 || row >= rows_) {
            out[i] = 0;
            continue;
        }
        // Start and row are each below rows, so one subtraction wraps the sum: with 5 rows, start
        // 3 and row 4 give sum 7 and slot 2.
        const std::size_t sum = start + static_cast<std::size_t>(row);
        out[i] = cellAtSlot(sum >= rows ? sum - rows : sum);
    }
}

void StorageRepeater::shiftUp() {
    const std::size_t start = start_.load(std::memory_order_relaxed);
    // Wrapping to slot 0 resets the chunk and offset too; otherwise the offset steps on and moves
    // to the next chunk after chunkRows_ slots.
    if (start + 1 == static_cast<std::size_t>(rows_)) {
        start_.store(0, std::memory_order_release);
        startChunk_ = 0;
        startOffset_ = 0;
        return;
    }
    start_.store(start + 1, std::memory_order_release);
    if (++startOffset_ == chunkRows_) {
        ++startChunk_;
        startOffset_ = 0;
    }
}

StorageRepeater::Cell* StorageRepeater::nextChunk() {
    // After the shift the last row is the slot that was row 0: the ring's start before it.
    std::atomic<Cell*>& entry = chunks_[startChunk_];
    Cell* chunk = entry.load(std::memory_order_relaxed);
    if (!chunk) {
        chunk = new Cell[static_cast<std::size_t>(chunkRows_)]{}; // every row empty
        entry.store(chunk, std::memory_order_release);
        allocatedChunks_.fetch_add(1, std::memory_order_relaxed);
    }
    return chunk;
}

void StorageRepeater::preparePush() {
    nextChunk();
}

void StorageRepeater::push(char16_t letter) {
    // The current row 0 slot receives the letter's low byte; the shift then makes that slot the
    // last row.
    nextChunk()[startOffset_].store(static_cast<std::uint8_t>(letter), std::memory_order_release);
    shiftUp();
}

char16_t StorageRepeater::rotate() {
    // Row 0's slot becomes the last row with its letter in place: nothing is written.
    const Cell* chunk = chunks_[startChunk_].load(std::memory_order_relaxed);
    // The relaxed load is enough because only this writing thread stores cells.
    const char16_t letter = chunk ? chunk[startOffset_].load(std::memory_order_relaxed) : 0;
    shiftUp();
    return letter;
}

} // namespace ulvamir
