// The two stations' storage-repeaters of a run, written by the worker, read by the window.
#pragma once

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "Station.h"
#include "StorageRepeater.h"

namespace ulvamir {

// The run's own state, not a display: the protocol pushes into and repeats from these. One
// thread writes at a time (the worker during a run, the window's thread between runs); any
// thread may read, and a reader never waits for the writer's work nor the writer for a
// reader. See Repeaters.cpp for how.
class Repeaters {
public:
    // Row count and version of one station's repeater, read together. Every change moves the
    // version on, so a reader (the window's repeater grids) knows when to repaint.
    struct View {
        std::int32_t rows = 1;
        std::uint64_t version = 0;
    };

    // Rows of one station's repeater read together from one state of it.
    struct Rows {
        View view;
        std::int32_t first = 0;        // the first row read
        std::int32_t fieldLength = 0;  // the letters of a data field (k)
        std::vector<char16_t> letters; // one per row read, 0 for an empty row

        // The text of the i-th row read.
        std::u16string text(std::size_t i) const {
            std::u16string field;
            assignField(field, letters[i], fieldLength);
            return field;
        }
    };

    // Makes field the data field a row holds: its letter fieldLength times, or the empty text
    // for 0 (a row never written). The text keeps its storage.
    static void assignField(std::u16string& field, char16_t letter, std::int32_t fieldLength) {
        // A fill of the same length, in place, is what nearly every call does.
        field.resize(letter ? static_cast<std::size_t>(fieldLength) : 0);
        std::fill_n(field.data(), field.size(), letter);
    }

    Repeaters();

    // Both repeaters empty, with rows rows each (a count below 1 gives 1 row), holding data
    // fields of fieldLength letters. The storage of the former rows is given back.
    void reset(std::int32_t rows, std::int32_t fieldLength = 1);
    // A normal step: the letter of A's new data field into A's repeater, B's into B's (the
    // oldest dropped).
    void push(char16_t a, char16_t b);
    // A repetition: each repeater's oldest entry is taken out and stored again as its newest;
    // their letters (0 for an empty row) go into a and b.
    void rotate(char16_t& a, char16_t& b);

    View view(Station station) const;
    // Rows first .. first + count - 1 of a station's repeater, those out of range left out, as
    // they stood together after one whole change; out keeps its storage between calls.
    void read(Station station, std::int32_t first, std::int32_t count, Rows& out) const;
    // Row r of a station's repeater, 0 the oldest; a row never written or out of range is empty.
    std::u16string row(Station station, std::int32_t r) const;
    // Every row, oldest first (for small repeaters: tests and checks).
    std::vector<std::u16string> rows(Station station) const;
    // Bytes of row storage a station's repeater holds (memory checks).
    std::size_t storedBytes(Station station) const;

private:
    struct Storage;

    static std::shared_ptr<Storage> makeStorage(std::int32_t rows, std::int32_t fieldLength,
                                                std::uint64_t sequence);
    std::shared_ptr<const Storage> current() const;

    // The writer reads storage_ without the mutex (it is the only one to replace it); the
    // mutex guards the pointer only, so readers and a reset hold it for a pointer copy.
    mutable std::mutex storageMutex_;
    std::shared_ptr<Storage> storage_;
};

} // namespace ulvamir
