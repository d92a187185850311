// A storage-repeater: one column of rows, oldest first, shifted up by push and pop.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ulvamir {

// Row 0 is the oldest entry, the last row the newest. Push and pop shift every row up by
// one place. Instead of moving rows, the rows live in a ring: logical row r is slot
// (start + r) mod rows, so a shift only advances start and writes the one slot that became
// the last row. Slots are filled in order 0, 1, 2, ... as shifts write them, so storage
// grows with the entries written (at most min(rows, writes)), never with the row count;
// a slot past the end of the storage reads as the empty text.
class StorageRepeater {
public:
    explicit StorageRepeater(std::int32_t rows = 1);

    std::int32_t rowCount() const { return rows_; }
    // A count below 1 gives 1 row. Rows kept keep their text; new rows are empty.
    void setRowCount(std::int32_t rows);

    // The text of a row; a row never written, or out of range, reads as empty.
    std::u16string_view cell(std::int32_t row) const;
    // Writes a row; rows out of range are ignored.
    void setCell(std::int32_t row, std::u16string_view text);

    // Shifts every row up and writes text into the last row (the oldest entry is dropped).
    void push(std::u16string_view text);
    // Shifts every row up, leaving the last row empty, and returns the former row 0.
    std::u16string pop();
    // A pop followed by writing the popped text into the last row, in one shift: row 0
    // becomes the last row. The popped text is copied into popped.
    void rotate(std::u16string& popped);

    // Slots actually holding storage (for memory checks).
    std::size_t storedSlots() const { return slots_.size(); }

private:
    std::size_t slotOf(std::int32_t row) const;
    void writeSlot(std::size_t slot, std::u16string_view text);
    void shiftUp();

    std::int32_t rows_ = 1;
    std::size_t start_ = 0;
    std::vector<std::u16string> slots_;
};

} // namespace ulvamir
