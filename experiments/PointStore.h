// The finished points of one series, appended on one thread and read on another.
#pragma once

#include <atomic>
#include <cstddef>
#include <iterator>
#include <memory>
#include <vector>

#include "SeriesResult.h"

namespace ulvamir {

// Points are appended in point order by one writer at a time (the series runner hands them
// out under its lock) and read, without a lock, by a reader on another thread: size() is
// published after the point it counts is complete, and a point never moves once stored, since
// the store grows by chunks of kChunk points whose table is made once for the capacity. So a
// window can show a series while it runs without copying a point: memory is one PointResult
// per point (sizeof(PointResult) bytes) plus at most one partly used chunk.
class PointStore {
public:
    static constexpr std::size_t kChunk = 4096;

    // An empty store for at most `capacity` points.
    explicit PointStore(std::size_t capacity);
    // A complete store of the given points (a series opened from a file).
    explicit PointStore(std::vector<PointResult> points);

    std::size_t capacity() const { return capacity_; }
    // The points stored so far; those below it can be read at once.
    std::size_t size() const { return size_.load(std::memory_order_acquire); }
    bool empty() const { return size() == 0; }
    const PointResult& operator[](std::size_t i) const { return chunks_[i / kChunk][i % kChunk]; }

    // Appends a point after every point stored (the writer's side). Throws std::length_error
    // beyond the capacity, std::bad_alloc when a chunk cannot be had.
    void push(PointResult point);

    // The points [0, count) as a range (count taken when the range is made).
    class Range {
    public:
        class Iterator {
        public:
            using iterator_category = std::forward_iterator_tag;
            using value_type = PointResult;
            using difference_type = std::ptrdiff_t;
            using pointer = const PointResult*;
            using reference = const PointResult&;
            Iterator() = default;
            Iterator(const PointStore* store, std::size_t i) : store_(store), i_(i) {}
            reference operator*() const { return (*store_)[i_]; }
            pointer operator->() const { return &(*store_)[i_]; }
            Iterator& operator++() {
                ++i_;
                return *this;
            }
            Iterator operator++(int) {
                Iterator before = *this;
                ++i_;
                return before;
            }
            friend bool operator==(const Iterator& a, const Iterator& b) { return a.i_ == b.i_; }

        private:
            const PointStore* store_ = nullptr;
            std::size_t i_ = 0;
        };
        Range(const PointStore* store, std::size_t count) : store_(store), count_(count) {}
        Iterator begin() const { return {store_, 0}; }
        Iterator end() const { return {store_, count_}; }
        std::size_t size() const { return count_; }
        bool empty() const { return count_ == 0; }
        const PointResult& operator[](std::size_t i) const { return (*store_)[i]; }
        const PointResult& front() const { return (*store_)[0]; }
        const PointResult& back() const { return (*store_)[count_ - 1]; }

    private:
        const PointStore* store_;
        std::size_t count_;
    };
    Range points() const { return {this, size()}; }

private:
    std::size_t capacity_;
    std::vector<std::unique_ptr<PointResult[]>> chunks_; // sized once; chunks made as needed
    std::atomic<std::size_t> size_{0};
};

} // namespace ulvamir
