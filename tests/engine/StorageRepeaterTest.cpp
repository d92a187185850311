// The ring-stored repeater against a grid column shifted cell by cell.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

#include "StorageRepeater.h"

namespace ulvamir {
namespace {

// A column of the grid, one letter per row (0 for the empty text).
using Column = std::vector<char16_t>;

// The grid procedure itself: each row takes the text of the row below, top to bottom.
void columnShiftUp(Column& rows) {
    for (std::size_t row = 0; row + 1 < rows.size(); ++row)
        rows[row] = rows[row + 1];
}
void columnPush(Column& rows, char16_t letter) {
    columnShiftUp(rows);
    rows.back() = letter;
}
char16_t columnPop(Column& rows) {
    const char16_t oldest = rows.front();
    columnShiftUp(rows);
    rows.back() = 0;
    return oldest;
}

// Compares the top rows and the bottom rows, where a few hundred operations leave their
// entries (every row when the column is short).
void expectSame(const StorageRepeater& repeater, const Column& column, int op) {
    ASSERT_EQ(repeater.rowCount(), static_cast<std::int32_t>(column.size())) << "op " << op;
    constexpr std::size_t top = 50, bottom = 500;
    for (std::size_t row = 0; row < column.size();
         row = row + 1 == top && column.size() > top + bottom ? column.size() - bottom : row + 1)
        ASSERT_EQ(repeater.cell(static_cast<std::int32_t>(row)), column[row])
            << "op " << op << " row " << row;
    EXPECT_EQ(repeater.cell(-1), 0);
    EXPECT_EQ(repeater.cell(repeater.rowCount()), 0);
}

char16_t entry(int n) {
    return static_cast<char16_t>((n % 2 ? u'a' : u'A') + n % 26);
}

class RepeaterSizes : public ::testing::TestWithParam<std::int32_t> {};

// What the run does: push new entries; in re-request mode pop the oldest and write it back
// into the last row (the re-store), as one rotation.
TEST_P(RepeaterSizes, PushAndRotationMatchTheGrid) {
    const std::int32_t rows = GetParam();
    std::mt19937 random(static_cast<unsigned>(rows));
    StorageRepeater repeater(rows);
    Column column(static_cast<std::size_t>(std::max(rows, 1)));
    for (int op = 0; op < 400; ++op) {
        if (random() % 3 != 0) {
            repeater.push(entry(op));
            columnPush(column, entry(op));
        } else {
            const char16_t popped = columnPop(column);
            column.back() = popped;
            EXPECT_EQ(repeater.rotate(), popped) << "op " << op;
        }
        expectSame(repeater, column, op);
    }
}

// h pushes into a fresh repeater, then h rotations give back the same order.
TEST_P(RepeaterSizes, RotatingAFullRepeaterHTimesRestoresItsOrder) {
    const std::int32_t rows = std::max(GetParam(), 1);
    StorageRepeater repeater(rows);
    for (int n = 0; n < rows; ++n)
        repeater.push(entry(n));
    EXPECT_EQ(repeater.cell(0), entry(0));
    EXPECT_EQ(repeater.cell(rows - 1), entry(rows - 1));
    for (int n = 0; n < rows; ++n)
        EXPECT_EQ(repeater.rotate(), entry(n));
    for (int n = 0; n < rows; ++n)
        EXPECT_EQ(repeater.cell(n), entry(n));
}

// A count below 1 gives 1 row; the chunk size and its neighbours cross a chunk boundary and
// wrap the ring at it.
INSTANTIATE_TEST_SUITE_P(RowCounts, RepeaterSizes,
                         ::testing::Values(-3, 0, 1, 2, 3, 7, 64, StorageRepeater::kChunkRows - 1,
                                           StorageRepeater::kChunkRows,
                                           StorageRepeater::kChunkRows + 1));

// Pushes across several chunks wrap the ring where no chunk ends, and rows read in ranges
// (as a grid reads the rows in sight) match the rows read one by one.
TEST(StorageRepeater, RangesAcrossChunksMatchSingleRows) {
    constexpr std::int32_t rows = 2 * StorageRepeater::kChunkRows + 1000;
    constexpr int pushes = rows + 5000, rotations = 3000;
    StorageRepeater repeater(rows);
    for (int n = 0; n < pushes; ++n)
        repeater.push(entry(n));
    for (int n = 0; n < rotations; ++n)
        EXPECT_EQ(repeater.rotate(), entry(pushes - rows + n));
    // After the pushes row r holds entry pushes - rows + r; each rotation moves every row up.
    const auto expected = [](std::int64_t row) -> char16_t {
        if (row < 0 || row >= rows)
            return 0;
        return entry(static_cast<int>(pushes - rows + (row + rotations) % rows));
    };
    std::vector<char16_t> range(100);
    for (const std::int32_t first : {-50, 0, StorageRepeater::kChunkRows - 40, rows - 60}) {
        repeater.cells(first, 100, range.data());
        for (std::int32_t i = 0; i < 100; ++i) {
            const std::int64_t row = std::int64_t{first} + i;
            ASSERT_EQ(range[i], expected(row)) << "row " << row;
            ASSERT_EQ(repeater.cell(first + i), expected(row)) << "row " << row;
        }
    }
    EXPECT_EQ(repeater.storedBytes(), std::size_t{3} * StorageRepeater::kChunkRows);
}

// A repeater of 2147483647 rows holds 100000 entries in the chunks they were written to.
TEST(StorageRepeater, HugeRowCountStoresOnlyTheEntriesWritten) {
    constexpr std::int32_t rows = 2147483647;
    constexpr int entries = 100000;
    StorageRepeater repeater(rows);
    EXPECT_EQ(repeater.storedBytes(), 0u);
    for (int n = 0; n < entries; ++n)
        repeater.push(entry(n));
    EXPECT_EQ(repeater.storedBytes(), std::size_t{2} * StorageRepeater::kChunkRows);
    EXPECT_EQ(repeater.cell(rows - 1), entry(entries - 1));
    EXPECT_EQ(repeater.cell(rows - entries), entry(0));
    EXPECT_EQ(repeater.cell(rows - entries - 1), 0);
    EXPECT_EQ(repeater.cell(0), 0);
    // Rotating empty rows from the top moves the entries up by one each time.
    for (int n = 0; n < 10; ++n)
        EXPECT_EQ(repeater.rotate(), 0);
    EXPECT_EQ(repeater.cell(rows - 11), entry(entries - 1));
    EXPECT_EQ(repeater.cell(rows - 10), 0);
    EXPECT_EQ(repeater.cell(rows - entries - 10), entry(0));
    EXPECT_EQ(repeater.storedBytes(), std::size_t{2} * StorageRepeater::kChunkRows);
}

} // namespace
} // namespace ulvamir
