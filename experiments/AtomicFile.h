// Writes a whole file or nothing: a temporary file in the same folder, renamed at the end.
#pragma once

#include <stdexcept>
#include <string>

namespace ulvamir {

// A write that failed; what() names the path and the reason ("cannot write out.csv: No such
// file or directory").
class FileWriteError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class AtomicFile {
public:
    // Writes contents to path: a temporary file in path's folder, flushed and synced, then
    // renamed over path. On failure the temporary file is removed, an existing file at path
    // is unchanged, and FileWriteError is thrown.
    static void write(const std::string& path, const std::string& contents);
};

} // namespace ulvamir
