// Writes a whole file or nothing: a temporary file in the same folder, renamed at the end.
#pragma once

#include <atomic>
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

    // The same, giving up as soon as *cancel is true (looked at between chunks and before the
    // rename): then nothing is left behind and false is returned. True when written.
    static bool write(const std::string& path, const std::string& contents,
                      const std::atomic<bool>& cancel);

    // Checks early that a file can be written at path: a directory is refused, and a
    // temporary file is created in path's folder and removed again. Throws FileWriteError.
    static void probe(const std::string& path);
};

} // namespace ulvamir
