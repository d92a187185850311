// The newest lines of a log, kept in a ring of fixed capacity.
#include "LogLines.h"

#include <algorithm>

LogLines::LogLines(std::size_t capacity) : capacity_(std::max<std::size_t>(capacity, 1)) {}

const QString& LogLines::line(std::size_t i) const {
    return ring_[(start_ + i) % ring_.size()];
}

void LogLines::append(QString line) {
    if (ring_.size() < capacity_) {
        ring_.push_back(std::move(line));
        return;
    }
    ring_[start_] = std::move(line);
    start_ = (start_ + 1) % capacity_;
}

void LogLines::clear() {
    ring_.clear();
    start_ = 0;
}
