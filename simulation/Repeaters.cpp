// The two stations' storage-repeaters of a run, written by the worker, read by the window.
#include "Repeaters.h"

#include <thread>

namespace ulvamir {

// Spins (yielding) until the lock is free; each holder keeps it for one short change.
class Repeaters::Lock {
public:
    explicit Lock(const Repeaters& repeaters) : locked_(repeaters.locked_) {
        while (locked_.exchange(true, std::memory_order_acquire))
            while (locked_.load(std::memory_order_relaxed))
                std::this_thread::yield();
    }
    ~Lock() { locked_.store(false, std::memory_order_release); }
    Lock(const Lock&) = delete;
    Lock& operator=(const Lock&) = delete;

private:
    std::atomic<bool>& locked_;
};

Repeaters::Repeaters() : repeaters_{StorageRepeater(5), StorageRepeater(5)} {}

void Repeaters::reset(std::int32_t rows) {
    Lock lock(*this);
    for (int s = 0; s < 2; ++s) {
        repeaters_[s] = StorageRepeater(rows);
        ++versions_[s];
    }
}

void Repeaters::push(std::u16string_view a, std::u16string_view b) {
    Lock lock(*this);
    repeaters_[0].push(a);
    repeaters_[1].push(b);
    ++versions_[0];
    ++versions_[1];
}

void Repeaters::rotate(std::u16string& a, std::u16string& b) {
    Lock lock(*this);
    repeaters_[0].rotate(a);
    repeaters_[1].rotate(b);
    ++versions_[0];
    ++versions_[1];
}

Repeaters::View Repeaters::view(Station station) const {
    Lock lock(*this);
    return {repeaters_[stationIndex(station)].rowCount(), versions_[stationIndex(station)]};
}

std::u16string Repeaters::row(Station station, std::int32_t r) const {
    Lock lock(*this);
    return std::u16string(repeaters_[stationIndex(station)].cell(r));
}

std::vector<std::u16string> Repeaters::rows(Station station) const {
    Lock lock(*this);
    const StorageRepeater& repeater = repeaters_[stationIndex(station)];
    std::vector<std::u16string> out;
    out.reserve(static_cast<std::size_t>(repeater.rowCount()));
    for (std::int32_t r = 0; r < repeater.rowCount(); ++r)
        out.emplace_back(repeater.cell(r));
    return out;
}

std::size_t Repeaters::storedSlots(Station station) const {
    Lock lock(*this);
    return repeaters_[stationIndex(station)].storedSlots();
}

} // namespace ulvamir
