// The ring that keeps a log's newest lines: which lines stay, and their text as it widens.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "LogRing.h"

namespace ulvamir {
namespace {

// Line i: its number, then as many dots again as i mod 7, so that later lines are sometimes
// longer than any before and widen the ring while it is full.
std::u16string lineText(int i) {
    std::u16string text;
    for (const char c : std::to_string(i))
        text.push_back(static_cast<char16_t>(c));
    return text + std::u16string(static_cast<std::size_t>(i % 7), u'.');
}

TEST(LogRing, KeepsTheNewestCapacityLinesWithTheirText) {
    struct Case {
        const char* name;
        int capacity;
        int appended;
    };
    const Case cases[] = {
        {"empty", 3, 0},
        {"below the capacity", 3, 2},
        {"at the capacity", 3, 3},
        {"wrapped once", 3, 4},
        {"wrapped many times", 3, 3 * 7 + 2},
        {"capacity one", 1, 5},
        {"widened while full", 10, 1000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LogRing ring(static_cast<std::size_t>(c.capacity));
        for (int i = 0; i < c.appended; ++i)
            ring.append(lineText(i));
        const int kept = std::min(c.capacity, c.appended);
        EXPECT_EQ(ring.total(), static_cast<std::uint64_t>(c.appended));
        EXPECT_EQ(ring.oldest(), static_cast<std::uint64_t>(c.appended - kept));
        for (int i = c.appended - kept; i < c.appended; ++i)
            EXPECT_EQ(ring.line(static_cast<std::uint64_t>(i)), lineText(i)) << "line " << i;

        // After a clear the numbering starts again, in the same storage.
        ring.clear();
        EXPECT_EQ(ring.total(), 0u);
        ring.append(u"again");
        EXPECT_EQ(ring.line(0), u"again");
    }
}

} // namespace
} // namespace ulvamir
