// The ring-stored repeater against a grid column shifted cell by cell.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "StorageRepeater.h"

namespace ulvamir {
namespace {

using Column = std::vector<std::u16string>;

// The grid procedure itself: each row takes the text of the row below, top to bottom.
void columnShiftUp(Column& rows) {
    for (std::size_t row = 0; row + 1 < rows.size(); ++row)
        rows[row] = rows[row + 1];
}
void columnPush(Column& rows, const std::u16string& text) {
    columnShiftUp(rows);
    rows.back() = text;
}
std::u16string columnPop(Column& rows) {
    std::u16string oldest = rows.front();
    columnShiftUp(rows);
    rows.back().clear();
    return oldest;
}

void expectSame(const StorageRepeater& repeater, const Column& column, int op) {
    ASSERT_EQ(repeater.rowCount(), static_cast<std::int32_t>(column.size())) << "op " << op;
    for (std::size_t row = 0; row < column.size(); ++row)
        ASSERT_EQ(repeater.cell(static_cast<std::int32_t>(row)), column[row])
            << "op " << op << " row " << row;
    EXPECT_EQ(repeater.cell(-1), u"");
    EXPECT_EQ(repeater.cell(repeater.rowCount()), u"");
}

std::u16string entry(int n) {
    return u"e" + std::u16string(1, static_cast<char16_t>(u'0' + n % 10)) +
           std::u16string(static_cast<std::size_t>(n % 7), u'z');
}

class RepeaterSizes : public ::testing::TestWithParam<std::int32_t> {};

// What the run does: push new entries; in re-request mode pop the oldest and write it back
// into the last row, in two operations or in one rotation. Storage must stay within the entries
// written (pushed or written back) and the row count.
TEST_P(RepeaterSizes, PushPopAndReStoreMatchTheGrid) {
    const std::int32_t rows = GetParam();
    std::mt19937 random(static_cast<unsigned>(rows));
    StorageRepeater repeater(rows);
    Column column(static_cast<std::size_t>(rows));
    std::size_t written = 0;
    for (int op = 0; op < 400; ++op) {
        if (random() % 3 != 0) {
            const std::u16string text = entry(op);
            repeater.push(text);
            columnPush(column, text);
        } else if (random() % 2 == 0) {
            const std::u16string popped = repeater.pop();
            EXPECT_EQ(popped, columnPop(column)) << "op " << op;
            // A pop alone leaves the last row empty.
            EXPECT_EQ(repeater.cell(rows - 1), u"");
            repeater.setCell(rows - 1, popped);
            column.back() = popped;
        } else {
            std::u16string popped = u"stale text";
            repeater.rotate(popped);
            EXPECT_EQ(popped, columnPop(column)) << "op " << op;
            column.back() = popped;
        }
        ++written;
        expectSame(repeater, column, op);
        EXPECT_LE(repeater.storedSlots(), std::min<std::size_t>(written, rows));
    }
}

// h pushes into a fresh repeater, then h rotations give back the same order.
TEST_P(RepeaterSizes, RotatingAFullRepeaterHTimesRestoresItsOrder) {
    const std::int32_t rows = GetParam();
    StorageRepeater repeater(rows);
    for (int n = 0; n < rows; ++n)
        repeater.push(entry(n));
    EXPECT_EQ(repeater.cell(0), entry(0));
    EXPECT_EQ(repeater.cell(rows - 1), entry(rows - 1));
    for (int n = 0; n < rows; ++n) {
        EXPECT_EQ(repeater.pop(), entry(n));
        repeater.setCell(rows - 1, entry(n));
    }
    for (int n = 0; n < rows; ++n)
        EXPECT_EQ(repeater.cell(n), entry(n));
}

INSTANTIATE_TEST_SUITE_P(RowCounts, RepeaterSizes, ::testing::Values(1, 2, 3, 7, 64));

// Row-count changes (below 1 gives 1 row; rows that reappear are empty) and arbitrary
// cell writes, mixed with pushes and pops.
TEST(StorageRepeater, RowCountsAndCellWritesMatchTheGrid) {
    std::mt19937 random(2024);
    StorageRepeater repeater(3);
    Column column(3);
    for (int op = 0; op < 3000; ++op) {
        const auto rows = static_cast<std::int32_t>(column.size());
        switch (random() % 5) {
        case 0: {
            const auto count = static_cast<std::int32_t>(random() % 13) - 3;
            repeater.setRowCount(count);
            column.resize(static_cast<std::size_t>(std::max(count, 1)));
            break;
        }
        case 1: {
            const auto row = static_cast<std::int32_t>(random() % (rows + 2)) - 1;
            const std::u16string text = random() % 4 == 0 ? u"" : entry(op);
            repeater.setCell(row, text);
            if (row >= 0 && row < rows)
                column[static_cast<std::size_t>(row)] = text;
            break;
        }
        case 2:
            EXPECT_EQ(repeater.pop(), columnPop(column)) << "op " << op;
            break;
        default:
            repeater.push(entry(op));
            columnPush(column, entry(op));
        }
        expectSame(repeater, column, op);
    }
}

// A repeater of 2147483647 rows holds 100000 entries in 100000 slots.
TEST(StorageRepeater, HugeRowCountStoresOnlyTheEntriesWritten) {
    constexpr std::int32_t rows = 2147483647;
    constexpr int entries = 100000;
    StorageRepeater repeater(rows);
    for (int n = 0; n < entries; ++n)
        repeater.push(entry(n));
    EXPECT_EQ(repeater.storedSlots(), static_cast<std::size_t>(entries));
    EXPECT_EQ(repeater.cell(rows - 1), entry(entries - 1));
    EXPECT_EQ(repeater.cell(rows - entries), entry(0));
    EXPECT_EQ(repeater.cell(rows - entries - 1), u"");
    EXPECT_EQ(repeater.cell(0), u"");
    // Rotating empty rows from the top moves the entries up by one each time.
    for (int n = 0; n < 10; ++n) {
        EXPECT_EQ(repeater.pop(), u"");
        repeater.setCell(rows - 1, u"");
    }
    EXPECT_EQ(repeater.cell(rows - 11), entry(entries - 1));
    EXPECT_EQ(repeater.cell(rows - 10), u"");
    EXPECT_EQ(repeater.cell(rows - entries - 10), entry(0));
    EXPECT_LE(repeater.storedSlots(), static_cast<std::size_t>(entries));
}

} // namespace
} // namespace ulvamir
