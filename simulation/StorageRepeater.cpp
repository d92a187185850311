// A storage-repeater: one column of rows, oldest first, shifted up by push and pop.
#include "StorageRepeater.h"

#include <algorithm>

#include "Text.h"

namespace ulvamir {

StorageRepeater::StorageRepeater(std::int32_t rows) {
    setRowCount(rows);
}

void StorageRepeater::setRowCount(std::int32_t rows) {
    rows = std::max<std::int32_t>(rows, 1);
    if (rows == rows_)
        return;
    // Lay the stored rows out from slot 0 again, dropping those past the new count. Only
    // stored slots are visited, so the cost follows the entries, not the row counts.
    const auto oldRows = static_cast<std::size_t>(rows_);
    const auto newRows = static_cast<std::size_t>(rows);
    std::vector<std::u16string> kept;
    for (std::size_t slot = 0; slot < slots_.size(); ++slot) {
        if (slots_[slot].empty())
            continue;
        const std::size_t row = slot >= start_ ? slot - start_ : slot + oldRows - start_;
        if (row >= newRows)
            continue;
        if (row >= kept.size())
            kept.resize(row + 1);
        kept[row] = std::move(slots_[slot]);
    }
    slots_ = std::move(kept);
    rows_ = rows;
    start_ = 0;
}

std::size_t StorageRepeater::slotOf(std::int32_t row) const {
    const std::size_t sum = start_ + static_cast<std::size_t>(row);
    const auto rows = static_cast<std::size_t>(rows_);
    return sum >= rows ? sum - rows : sum;
}

std::u16string_view StorageRepeater::cell(std::int32_t row) const {
    if (row < 0 || row >= rows_)
        return {};
    const std::size_t slot = slotOf(row);
    return slot < slots_.size() ? std::u16string_view(slots_[slot]) : std::u16string_view();
}

void StorageRepeater::writeSlot(std::size_t slot, std::u16string_view text) {
    if (slot >= slots_.size()) {
        if (text.empty())
            return; // already reads as empty
        slots_.resize(slot + 1);
    }
    assignText(slots_[slot], text);
}

void StorageRepeater::setCell(std::int32_t row, std::u16string_view text) {
    if (row < 0 || row >= rows_)
        return;
    writeSlot(slotOf(row), text);
}

void StorageRepeater::shiftUp() {
    start_ = (start_ + 1 == static_cast<std::size_t>(rows_)) ? 0 : start_ + 1;
}

void StorageRepeater::push(std::u16string_view text) {
    shiftUp();
    setCell(rows_ - 1, text);
}

std::u16string StorageRepeater::pop() {
    std::u16string oldest(cell(0));
    shiftUp();
    setCell(rows_ - 1, {});
    return oldest;
}

void StorageRepeater::rotate(std::u16string& popped) {
    assignText(popped, cell(0));
    shiftUp(); // the slot of row 0 is now the last row, still holding its text
}

} // namespace ulvamir
