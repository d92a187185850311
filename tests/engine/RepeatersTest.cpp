// The two repeaters of a run: rows, versions, readers on another thread, storage given back.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "ProcessMemory.h"
#include "Repeaters.h"

namespace ulvamir {
namespace {

using Lines = std::vector<std::u16string>;

char16_t letterA(std::int64_t n) {
    return static_cast<char16_t>(u'a' + n % 26);
}
char16_t letterB(std::int64_t n) {
    return static_cast<char16_t>(u'A' + n % 26);
}

TEST(Repeaters, ChangesMoveTheVersionsOnAndRowsReadAsPushed) {
    Repeaters repeaters;
    EXPECT_EQ(repeaters.view(Station::A).rows, 5);
    repeaters.reset(3, 5);
    const Repeaters::View before = repeaters.view(Station::A);
    EXPECT_EQ(before.rows, 3);
    repeaters.push(u'a', u'A');
    repeaters.push(u'b', u'B');
    EXPECT_GT(repeaters.view(Station::A).version, before.version);
    EXPECT_EQ(repeaters.rows(Station::A), (Lines{u"", u"aaaaa", u"bbbbb"}));
    EXPECT_EQ(repeaters.rows(Station::B), (Lines{u"", u"AAAAA", u"BBBBB"}));
    EXPECT_EQ(repeaters.row(Station::B, 2), u"BBBBB");
    EXPECT_EQ(repeaters.row(Station::B, 3), u"");
    EXPECT_EQ(repeaters.row(Station::B, -1), u"");

    // A range read leaves out the rows out of range and tells where it starts.
    Repeaters::Rows read;
    repeaters.read(Station::A, -1, 3, read);
    EXPECT_EQ(read.first, 0);
    EXPECT_EQ(read.letters, (std::vector<char16_t>{0, u'a'}));
    EXPECT_EQ(read.text(1), u"aaaaa");
    EXPECT_EQ(read.view.rows, 3);
    EXPECT_EQ(read.view.version, repeaters.view(Station::A).version);
    repeaters.read(Station::A, 3, 2, read);
    EXPECT_TRUE(read.letters.empty());

    // A repetition takes the oldest entry out and stores it again as the newest.
    char16_t a = u'x', b = u'x';
    const std::uint64_t versionB = repeaters.view(Station::B).version;
    repeaters.rotate(a, b);
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 0);
    repeaters.rotate(a, b);
    EXPECT_EQ(a, u'a');
    EXPECT_EQ(b, u'A');
    EXPECT_EQ(repeaters.rows(Station::A), (Lines{u"bbbbb", u"", u"aaaaa"}));
    EXPECT_EQ(repeaters.view(Station::B).version, versionB + 2);

    // A reset empties both and still moves the version on.
    const std::uint64_t beforeReset = repeaters.view(Station::B).version;
    repeaters.reset(-4);
    EXPECT_EQ(repeaters.view(Station::B).rows, 1);
    EXPECT_GT(repeaters.view(Station::B).version, beforeReset);
    EXPECT_EQ(repeaters.rows(Station::B), (Lines{u""}));
}

// A reader on another thread, reading the rows in sight as a grid does, while the writer
// pushes and now and then resets: every read shows the rows after one whole change. After
// pushes only, the rows written form the bottom of the column and hold consecutive letters, so
// rows taken from different changes would show a letter out of turn. (A push changes the one
// slot that turns from row 0 into the last row, so the reads take in row 0.)
TEST(Repeaters, ReadsDuringChangesShowWholeChanges) {
    constexpr std::int32_t rows = 12;
    // Reads go on until the writer has made this many pushes meanwhile (or a cap of reads, for
    // a writer that hardly gets a core).
    constexpr int pushesPerRound = 5000;
#if defined(__SANITIZE_THREAD__)
    constexpr std::int64_t pushesWanted = 500000, readCap = 5000000; // ten times slower there
#else
    constexpr std::int64_t pushesWanted = 2000000, readCap = 20000000;
#endif
    Repeaters repeaters;
    repeaters.reset(rows, 5);
    std::atomic<bool> stop{false};
    std::atomic<std::int64_t> pushes{0};
    std::thread writer([&] {
        for (int round = 0; !stop.load(); ++round) {
            repeaters.reset(rows, 5);
            for (int n = 0; n < pushesPerRound; ++n)
                repeaters.push(letterA(n + round), letterB(n + round));
            pushes += pushesPerRound;
        }
    });
    while (pushes.load() == 0)
        std::this_thread::yield();
    const std::int64_t pushesBefore = pushes.load();
    Repeaters::Rows read;
    std::int64_t faults = 0, reads = 0;
    std::uint64_t lastVersion = 0;
    for (std::int32_t first = 0; pushes.load() - pushesBefore < pushesWanted && reads < readCap;
         first = (first + 1) % 3) {
        const Station station = reads % 2 ? Station::B : Station::A;
        const char16_t base = station == Station::A ? u'a' : u'A';
        repeaters.read(station, first, 9, read);
        ++reads;
        if (read.view.version < lastVersion)
            ++faults; // versions never go back, resets included
        lastVersion = read.view.version;
        for (std::size_t i = 1; i < read.letters.size(); ++i) {
            const char16_t above = read.letters[i - 1], here = read.letters[i];
            if (above != 0 && (here == 0 || (here - base) != (above - base + 1) % 26))
                ++faults;
        }
    }
    stop = true;
    writer.join();
    EXPECT_EQ(faults, 0) << "in " << reads << " reads during " << pushes.load() << " pushes";
}

// The storage of a large repeater is handed back to the system when the next run resets it.
// (The sanitizers' allocators keep freed memory for themselves.)
TEST(Repeaters, ResetGivesTheStorageBack) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "a sanitizer's allocator decides when memory goes back";
#endif
    constexpr std::int32_t rows = 10000000;
    Repeaters repeaters;
    repeaters.reset(rows, 5);
    for (std::int32_t n = 0; n < rows; ++n)
        repeaters.push(letterA(n), letterB(n));
    EXPECT_GE(repeaters.storedBytes(Station::A), static_cast<std::size_t>(rows));
    EXPECT_EQ(repeaters.row(Station::A, 0), u"aaaaa");
    const long full = ProcessMemory::residentKb();
    repeaters.reset(3, 5);
    const long emptied = ProcessMemory::residentKb();
    EXPECT_LE(repeaters.storedBytes(Station::A), 3u);
    // Two repeaters of 10^7 one-byte rows: about 19.5 MB given back.
    EXPECT_GE(full - emptied, 15 * 1024) << full << " kB before, " << emptied << " kB after";
}

} // namespace
} // namespace ulvamir
