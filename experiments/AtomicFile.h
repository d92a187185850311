// Writes a file as a careful Unix tool does: whole or not at all, through links, into pipes.
#pragma once

#include <atomic>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace ulvamir {

// A write that failed; what() names the path and the reason ("cannot write out.csv: No such
// file or directory").
class FileWriteError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// What happens to the path given:
// - a regular file, or no file yet: the bytes go into a temporary file in the same folder,
//   which commit() flushes to the disk and renames over the path. Until then an existing
//   file keeps its contents (and keeps its permissions, owner and group afterwards: the owner
//   as far as the writer may, see notice()); on failure, abandon() or destruction without
//   commit() the temporary file is removed.
// - a symbolic link: followed (also chains and relative links); its final target is
//   replaced as above, and the link stays a link.
// - a FIFO, a character or block device, or a standard stream (/dev/stdout, /dev/stderr,
//   /dev/fd/N, /proc/self/fd/N): written directly, as the shell's ">" would, never replaced.
// - another process's descriptor (/proc/PID/fd/N, any link in /proc): the link itself is
//   opened and truncated, as the shell's ">" does, and written directly; its target (which
//   may be a deleted file or a pipe) is not taken for a path.
// - a directory, or a path ending in '/': refused (EISDIR); an empty path is refused.
// The temporary name stays within the folder's file-name limit whenever the path's own name
// does. The first AtomicFile makes the process ignore SIGXFSZ, so that a write beyond the
// file-size limit (RLIMIT_FSIZE) fails with "File too large" and is cleaned up instead of
// killing the process. Writes are buffered; every failure throws FileWriteError.
class AtomicFile {
public:
    // Opens path for writing (creates the temporary file, or opens the FIFO or device, which
    // waits for a reader as the shell would).
    explicit AtomicFile(const std::string& path);
    // Writes directly into an open descriptor (duplicated), for example standard output;
    // name is used in messages ("cannot write standard output: ...").
    static AtomicFile stream(int fd, const std::string& name);

    AtomicFile(AtomicFile&&) noexcept;
    AtomicFile& operator=(AtomicFile&&) noexcept;
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;
    ~AtomicFile(); // without commit(): abandon()

    void write(std::string_view bytes);
    // Passes on what is buffered now (a row shown on a terminal at once).
    void flush();
    // Flushes; then syncs and renames the temporary file into place (or just flushes a
    // direct target). After it, the object is closed.
    void commit();
    // Removes the temporary file (a direct target keeps what was written); never throws.
    void abandon() noexcept;

    bool direct() const;   // written directly: a FIFO, a device or a stream
    bool terminal() const; // written to a terminal
    // The folder the file is written in ("./" for a bare name); empty when written directly.
    std::string folder() const;
    // What could not be kept of the file replaced ("out.csv: the owner 1000:1000 could not be
    // kept (Operation not permitted); the new file belongs to 1001:1001"), empty when all was.
    const std::string& notice() const;

    // Removes every temporary file of this process not yet renamed into place. Safe in a
    // signal handler (it only unlinks); the objects stay usable for abandon().
    static void removeTemporaries() noexcept;
    // Makes every signal whose default action ends the process first remove the temporary
    // files, then take its earlier course (the default, or a handler that was in place, such
    // as a sanitizer's); a signal that is ignored stays ignored. A program may then give the
    // ending signals handlers of its own, which must call abandon() in the end.
    static void removeTemporariesOnSignals();
    // The signals that ask a process to end from outside: SIGHUP, SIGINT, SIGQUIT, SIGTERM,
    // SIGUSR1, SIGUSR2, SIGALRM, SIGVTALRM, SIGPROF, SIGIO, SIGPWR, SIGXCPU, SIGSTKFLT and the
    // real-time signals. (The others that end it are a fault's: SIGSEGV, SIGBUS, SIGFPE,
    // SIGILL, SIGABRT, SIGTRAP, SIGSYS.)
    static std::vector<int> endingSignals();
    const std::string& path() const;

    // Writes contents to path by the rules above; throws FileWriteError.
    static void write(const std::string& path, const std::string& contents);
    // The same, giving up as soon as *cancel is true (looked at between chunks and before the
    // rename): then nothing is left behind and false is returned. True when written.
    static bool write(const std::string& path, const std::string& contents,
                      const std::atomic<bool>& cancel);

    // Checks early that a file can be written at path: a directory or an empty path is
    // refused, a temporary file is created in the target's folder and removed again; a FIFO
    // or device is only checked for write permission (opening it would wait for a reader).
    // Throws FileWriteError.
    static void probe(const std::string& path);

private:
    AtomicFile() = default;
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace ulvamir
