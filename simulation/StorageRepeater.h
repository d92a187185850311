// A storage-repeater: one column of rows, oldest first, each row a data field kept as its letter.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>

namespace ulvamir {

// Row 0 is the oldest entry, the last row the newest. A data field is k copies of one letter,
// so a row keeps only that letter, in one byte (0 for a row never written, which reads as the
// empty text). Push and rotate shift every row up by one place. Instead of moving rows, the
// rows live in a ring: logical row r is slot (start + r) mod rows, so a shift only advances
// start and writes the one slot that became the last row. The slots are kept in chunks of at
// most kChunkRows bytes, made when a push first writes into them and never moved or freed
// before the repeater goes; a chunk not yet made reads as empty rows. Storage thus follows the
// slots written, never the row count, and growing it copies nothing.
//
// One thread writes (push, rotate). Other threads may read at any time: every cell and the
// ring's start are read whole (atomics), so a read never sees a torn letter, but rows read
// while the writer shifts may come from different shifts; Repeaters makes the reads of a row
// range consistent. The writer stores with release and readers load with acquire, which is
// what that needs: whatever a reader sees of a change, it also sees what came before it.
class StorageRepeater {
public:
    static constexpr std::int32_t kChunkRows = 1 << 16;

    // A count below 1 gives 1 row.
    explicit StorageRepeater(std::int32_t rows = 1);
    ~StorageRepeater();
    StorageRepeater(const StorageRepeater&) = delete;
    StorageRepeater& operator=(const StorageRepeater&) = delete;

    std::int32_t rowCount() const { return rows_; }

    // The letter of a row; 0 for a row never written, or out of range.
    char16_t cell(std::int32_t row) const;
    // The letters of rows first .. first + count - 1 into out (rows out of range give 0).
    void cells(std::int32_t first, std::int32_t count, char16_t* out) const;

    // Shifts every row up and writes letter (a Latin-1 letter, not 0) into the last row; the
    // oldest entry is dropped.
    void push(char16_t letter);
    // Makes the chunk the next push writes into, if it is not made yet: a writer that readers
    // may be waiting for calls it before the change, so that the change itself allocates
    // nothing and faults no page in.
    void preparePush();
    // A pop (take row 0 out, shift every row up, empty the last row) followed by writing the
    // popped entry into the last row, in one shift: row 0 becomes the last row. Returns its
    // letter.
    char16_t rotate();

    // Bytes of row storage held (memory checks).
    std::size_t storedBytes() const {
        return allocatedChunks_.load(std::memory_order_relaxed) *
               static_cast<std::size_t>(chunkRows_);
    }

private:
    using Cell = std::atomic<std::uint8_t>;

    char16_t cellAtSlot(std::size_t slot) const;
    // The chunk holding the slot the next push writes, made if needed.
    Cell* nextChunk();
    // The ring advances by one slot; the slot that was row 0 is now the last row.
    void shiftUp();

    const std::int32_t rows_;
    const std::int32_t chunkRows_; // the rows of one chunk: kChunkRows, or rows_ when fewer
    const std::size_t chunkCount_;
    std::unique_ptr<std::atomic<Cell*>[]> chunks_; // chunkCount_ entries, null until made
    std::atomic<std::size_t> allocatedChunks_{0};
    std::atomic<std::size_t> start_{0}; // the slot of row 0
    // The writer's own copy of start_, split into chunk and offset so a shift divides nothing.
    std::size_t startChunk_ = 0;
    std::int32_t startOffset_ = 0;
};

} // namespace ulvamir
