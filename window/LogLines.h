// The newest lines of a log, kept in a ring of fixed capacity.
#pragma once

#include <QString>
#include <cstddef>
#include <vector>

// Appending past the capacity drops the oldest line, so memory and the cost of showing the
// log stay bounded however long a run goes on.
class LogLines {
public:
    explicit LogLines(std::size_t capacity);

    std::size_t capacity() const { return capacity_; }
    std::size_t size() const { return ring_.size(); }
    bool empty() const { return ring_.empty(); }

    // Line i of the kept lines, 0 the oldest.
    const QString& line(std::size_t i) const;

    void append(QString line);
    void clear();

private:
    std::size_t capacity_;
    std::size_t start_ = 0; // slot of the oldest line once the ring is full
    std::vector<QString> ring_;
};
