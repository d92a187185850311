// Writes a file as a careful Unix tool does: whole or not at all, through links, into pipes.
//
// The path is first resolved link by link, the way the kernel would follow it, to learn what
// will really be written: a standard stream reached by name (/dev/stdout, /dev/fd/1, ...) is
// written through its open descriptor; a FIFO or device node is opened and written directly;
// anything else is a regular file, new or existing, that is replaced whole. For that, a
// temporary file is created next to the final target (rename is atomic only within one file
// system) under a name no other writer uses, written through a buffer, flushed to the disk
// and renamed over the target, so that a reader sees the old file or the new one, never a
// part. The link itself is never touched. Every failure removes the temporary file.
#include "AtomicFile.h"

#include <fcntl.h>
#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <iterator>

#include "PathText.h"

namespace ulvamir {

namespace {

constexpr std::size_t kBuffer = 1 << 16;
constexpr int kMaxLinks = 40; // as the kernel's limit on links followed in one lookup

std::string folderOf(const std::string& path) {
    const auto slash = path.rfind('/');
    if (slash == std::string::npos)
        return "";
    return path.substr(0, slash + 1);
}

std::string baseOf(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

[[noreturn]] void fail(const std::string& path, int error) {
    throw FileWriteError("cannot write " + PathText::shown(path) + ": " + std::strerror(error));
}

void ignoreFileSizeSignal() {
    static const bool ignored = [] {
        struct sigaction action {};
        action.sa_handler = SIG_IGN;
        sigemptyset(&action.sa_mask);
        return ::sigaction(SIGXFSZ, &action, nullptr) == 0;
    }();
    (void)ignored;
}

// The temporary files being written, for removeTemporaries(), which a signal handler calls:
// fixed slots of names that are set and cleared with atomic stores, never changed in place.
constexpr std::size_t kSlots = 64;
std::array<std::atomic<char*>, kSlots> temporaries{};

void remember(const std::string& name) {
    char* copy = ::strdup(name.c_str());
    if (copy == nullptr)
        return;
    for (std::atomic<char*>& slot : temporaries) {
        char* empty = nullptr;
        if (slot.compare_exchange_strong(empty, copy))
            return;
    }
    std::free(copy); // more than kSlots writers at once: this one is only removed by its owner
}

void forget(const std::string& name) {
    for (std::atomic<char*>& slot : temporaries) {
        char* held = slot.load();
        if (held != nullptr && name == held && slot.compare_exchange_strong(held, nullptr)) {
            std::free(held);
            return;
        }
    }
}

// A path ending in '/' names a folder, which is never written: "Is a directory" when it is
// one or is missing (as the shell says), "Not a directory" when it is a file.
[[noreturn]] void failWithSlash(const std::string& given, const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0 && errno != ENOENT)
        fail(given, errno);
    fail(given, EISDIR);
}

// Whether the folder of path lies in /proc, whose links (/proc/PID/fd/N, .../cwd) are not
// paths but handles of the kernel's own.
bool inProc(const std::string& path) {
    struct statfs info {};
    const std::string folder = folderOf(path);
    return ::statfs(folder.empty() ? "." : folder.c_str(), &info) == 0 &&
           info.f_type == PROC_SUPER_MAGIC;
}

// The descriptor a standard-stream name stands for, or -1 for any other path.
int standardStream(const std::string& path) {
    if (path == "/dev/stdin")
        return STDIN_FILENO;
    if (path == "/dev/stdout")
        return STDOUT_FILENO;
    if (path == "/dev/stderr")
        return STDERR_FILENO;
    for (const std::string& prefix :
         {std::string("/dev/fd/"), std::string("/proc/self/fd/"),
          std::string("/proc/thread-self/fd/"), "/proc/" + std::to_string(::getpid()) + "/fd/"}) {
        if (path.rfind(prefix, 0) != 0 || path.size() == prefix.size() ||
            path.size() - prefix.size() > 9)
            continue;
        const std::string digits = path.substr(prefix.size());
        if (std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
            return std::stoi(digits);
    }
    return -1;
}

// What a path really leads to.
struct Target {
    enum Kind { Replace, Direct, Stream } kind = Replace;
    std::string path;      // Replace, Direct: the final target, links followed
    int fd = -1;           // Stream
    bool truncate = false; // Direct through a /proc link: opened as the shell's ">" opens it
};

Target resolve(const std::string& given) {
    if (given.empty())
        throw FileWriteError("cannot write: the file name is empty");
    if (given.back() == '/')
        failWithSlash(given, given);
    Target target;
    target.path = given;
    for (int links = 0;; ++links) {
        const int fd = standardStream(target.path);
        if (fd >= 0) {
            target.kind = Target::Stream;
            target.fd = fd;
            return target;
        }
        struct stat info {};
        if (::lstat(target.path.c_str(), &info) != 0) {
            if (errno == ENOENT) // a new file (or a missing folder, named when creating)
                return target;
            fail(given, errno);
        }
        if (S_ISLNK(info.st_mode) && inProc(target.path)) {
            // Another process's descriptor (/proc/PID/fd/N): its target may be a deleted file
            // or a pipe, which no name reaches; the link itself is opened, as the shell does.
            target.kind = Target::Direct;
            target.truncate = true;
            return target;
        }
        if (S_ISLNK(info.st_mode)) {
            if (links == kMaxLinks)
                fail(given, ELOOP);
            std::string link(PATH_MAX, '\0');
            const ssize_t size = ::readlink(target.path.c_str(), link.data(), link.size());
            if (size < 0)
                fail(given, errno);
            link.resize(static_cast<std::size_t>(size));
            if (link.empty())
                fail(given, ENOENT);
            target.path = link.front() == '/' ? link : folderOf(target.path) + link;
            if (target.path.back() == '/')
                failWithSlash(given, target.path);
            continue;
        }
        if (S_ISDIR(info.st_mode))
            fail(given, EISDIR);
        if (!S_ISREG(info.st_mode))
            target.kind = Target::Direct;
        return target;
    }
}

// The longest name allowed in folder (255 on the usual file systems).
std::size_t nameLimit(const std::string& folder) {
    const long limit = ::pathconf(folder.empty() ? "." : folder.c_str(), _PC_NAME_MAX);
    return limit > 0 ? static_cast<std::size_t>(limit) : NAME_MAX;
}

// ".<name>.<pid>.<n>.tmp" beside target, the name shortened so that the whole stays within
// the folder's limit (cut before a UTF-8 sequence, not inside one).
std::string temporaryName(const std::string& target, unsigned number) {
    const std::string folder = folderOf(target);
    const std::string suffix =
        "." + std::to_string(::getpid()) + "." + std::to_string(number) + ".tmp";
    const std::size_t limit = nameLimit(folder);
    std::string base = baseOf(target);
    const std::size_t room = limit > suffix.size() + 1 ? limit - suffix.size() - 1 : 0;
    if (base.size() > room) {
        base.resize(room);
        while (!base.empty() && (static_cast<unsigned char>(base.back()) & 0xC0) == 0x80)
            base.pop_back();
        if (!base.empty() && static_cast<unsigned char>(base.back()) >= 0xC0)
            base.pop_back();
    }
    return folder + "." + base + suffix;
}

// Creates a new temporary file beside target; returns its descriptor and name.
int createTemporary(const std::string& given, const std::string& target, std::string& name) {
    static std::atomic<unsigned> counter{0};
    if (baseOf(target).size() > nameLimit(folderOf(target)))
        fail(given, ENAMETOOLONG);
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = temporaryName(target, counter.fetch_add(1));
        // Known to removeTemporaries() before it exists, so that no signal finds it unknown.
        remember(name);
        const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0)
            return fd;
        const int error = errno;
        forget(name);
        if (error != EEXIST)
            fail(given, error);
    }
    fail(given, EEXIST);
}

// Gives the new file descriptor fd the owner, group and permissions of the file it replaces:
// the owner as far as the writer may (the superuser always; others only their own groups).
// Returns what could not be kept, empty when all was.
std::string keepOwnerAndMode(int fd, const struct stat& old, const std::string& path) {
    std::string notice;
    struct stat now {};
    if (::fstat(fd, &now) == 0 && (now.st_uid != old.st_uid || now.st_gid != old.st_gid) &&
        ::fchown(fd, old.st_uid, old.st_gid) != 0) {
        const int error = errno;
        if (now.st_gid != old.st_gid) {
            // At least the group, where the writer may; the fstat below tells what stands.
            const int groupKept = ::fchown(fd, static_cast<uid_t>(-1), old.st_gid);
            static_cast<void>(groupKept);
        }
        ::fstat(fd, &now);
        notice = PathText::shown(path) + ": the owner " + std::to_string(old.st_uid) + ":" +
                 std::to_string(old.st_gid) + " could not be kept (" + std::strerror(error) +
                 "); the new file belongs to " + std::to_string(now.st_uid) + ":" +
                 std::to_string(now.st_gid);
    }
    // After the owner: changing the owner clears the set-user-ID and set-group-ID bits.
    ::fchmod(fd, old.st_mode & 07777);
    return notice;
}

} // namespace

struct AtomicFile::Impl {
    std::string path;      // as given, for messages
    std::string target;    // the file replaced (links followed)
    std::string temporary; // empty when written directly
    int fd = -1;
    std::string buffer;
    std::string notice;

    void flush() {
        std::size_t done = 0;
        while (done < buffer.size()) {
            const ssize_t written = ::write(fd, buffer.data() + done, buffer.size() - done);
            if (written < 0) {
                if (errno == EINTR)
                    continue;
                const int error = errno;
                abandon();
                fail(path, error);
            }
            done += static_cast<std::size_t>(written);
        }
        buffer.clear();
    }

    void abandon() noexcept {
        if (fd >= 0)
            ::close(fd);
        fd = -1;
        if (!temporary.empty()) {
            ::unlink(temporary.c_str());
            forget(temporary);
        }
        temporary.clear();
        buffer.clear();
    }
};

AtomicFile::AtomicFile(const std::string& path) : impl_(std::make_unique<Impl>()) {
    ignoreFileSizeSignal();
    Impl& d = *impl_;
    d.path = path;
    const Target target = resolve(path);
    if (target.kind == Target::Stream) {
        d.fd = ::fcntl(target.fd, F_DUPFD_CLOEXEC, 0);
        if (d.fd < 0)
            fail(path, errno);
    } else if (target.kind == Target::Direct) {
        d.fd = ::open(target.path.c_str(),
                      O_WRONLY | O_CLOEXEC | O_NOCTTY | (target.truncate ? O_TRUNC : 0));
        if (d.fd < 0)
            fail(path, errno);
    } else {
        d.target = target.path;
        d.fd = createTemporary(path, d.target, d.temporary);
        struct stat old {};
        if (::stat(d.target.c_str(), &old) == 0)
            d.notice = keepOwnerAndMode(d.fd, old, path);
    }
    d.buffer.reserve(kBuffer);
}

AtomicFile AtomicFile::stream(int fd, const std::string& name) {
    ignoreFileSizeSignal();
    AtomicFile file;
    file.impl_ = std::make_unique<Impl>();
    file.impl_->path = name;
    file.impl_->fd = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
    if (file.impl_->fd < 0)
        fail(name, errno);
    file.impl_->buffer.reserve(kBuffer);
    return file;
}

AtomicFile::AtomicFile(AtomicFile&&) noexcept = default;
AtomicFile& AtomicFile::operator=(AtomicFile&& other) noexcept {
    if (this != &other) {
        abandon();
        impl_ = std::move(other.impl_);
    }
    return *this;
}

AtomicFile::~AtomicFile() {
    abandon();
}

void AtomicFile::write(std::string_view bytes) {
    Impl& d = *impl_;
    if (d.fd < 0)
        fail(d.path, EBADF);
    if (d.buffer.size() + bytes.size() > kBuffer)
        d.flush();
    if (bytes.size() >= kBuffer) {
        d.buffer.assign(bytes);
        d.flush();
        d.buffer.shrink_to_fit();
        d.buffer.reserve(kBuffer);
    } else {
        d.buffer.append(bytes);
    }
}

void AtomicFile::flush() {
    Impl& d = *impl_;
    if (d.fd < 0)
        fail(d.path, EBADF);
    d.flush();
}

void AtomicFile::commit() {
    Impl& d = *impl_;
    if (d.fd < 0)
        fail(d.path, EBADF);
    d.flush();
    if (!d.temporary.empty() && ::fsync(d.fd) != 0) {
        const int error = errno;
        d.abandon();
        fail(d.path, error);
    }
    const int fd = d.fd;
    d.fd = -1;
    if (::close(fd) != 0) {
        const int error = errno;
        d.abandon();
        fail(d.path, error);
    }
    if (d.temporary.empty())
        return;
    if (::rename(d.temporary.c_str(), d.target.c_str()) != 0) {
        const int error = errno;
        d.abandon();
        fail(d.path, error);
    }
    forget(d.temporary);
    d.temporary.clear();
}

void AtomicFile::abandon() noexcept {
    if (impl_)
        impl_->abandon();
}

const std::string& AtomicFile::notice() const {
    return impl_->notice;
}

void AtomicFile::removeTemporaries() noexcept {
    for (std::atomic<char*>& slot : temporaries)
        if (const char* name = slot.load())
            ::unlink(name);
}

namespace {

const int kFaultSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGTRAP, SIGSYS};
struct sigaction earlierAction[NSIG];

extern "C" void ulvamirRemoveTemporariesOnSignal(int signal, siginfo_t* info, void*) {
    AtomicFile::removeTemporaries();
    ::sigaction(signal, &earlierAction[signal], nullptr);
    // A real fault happens again when the handler returns, now meeting the earlier action;
    // a signal sent (kill, abort, raise) is raised again for it.
    const bool fault = std::find(std::begin(kFaultSignals), std::end(kFaultSignals), signal) !=
                       std::end(kFaultSignals);
    if (!fault || info == nullptr || info->si_code <= 0 || signal == SIGABRT)
        ::raise(signal);
}

} // namespace

std::vector<int> AtomicFile::endingSignals() {
    std::vector<int> signals = {SIGHUP,    SIGINT,  SIGQUIT, SIGTERM, SIGUSR1, SIGUSR2,  SIGALRM,
                                SIGVTALRM, SIGPROF, SIGIO,   SIGPWR,  SIGXCPU, SIGSTKFLT};
    for (int signal = SIGRTMIN; signal <= SIGRTMAX; ++signal)
        signals.push_back(signal);
    return signals;
}

void AtomicFile::removeTemporariesOnSignals() {
    static const bool installed = [] {
        std::vector<int> signals = endingSignals();
        signals.insert(signals.end(), std::begin(kFaultSignals), std::end(kFaultSignals));
        struct sigaction action {};
        action.sa_sigaction = ulvamirRemoveTemporariesOnSignal;
        action.sa_flags = SA_SIGINFO | SA_NODEFER;
        sigemptyset(&action.sa_mask);
        for (const int signal : signals) {
            struct sigaction earlier {};
            if (::sigaction(signal, nullptr, &earlier) != 0 ||
                (!(earlier.sa_flags & SA_SIGINFO) && earlier.sa_handler == SIG_IGN))
                continue;
            earlierAction[signal] = earlier;
            ::sigaction(signal, &action, nullptr);
        }
        return true;
    }();
    (void)installed;
}

bool AtomicFile::terminal() const {
    return impl_->fd >= 0 && ::isatty(impl_->fd) == 1;
}

std::string AtomicFile::folder() const {
    if (impl_->temporary.empty())
        return {};
    const std::string folder = folderOf(impl_->target);
    return folder.empty() ? "./" : folder;
}

bool AtomicFile::direct() const {
    return impl_->temporary.empty();
}

const std::string& AtomicFile::path() const {
    return impl_->path;
}

void AtomicFile::write(const std::string& path, const std::string& contents) {
    AtomicFile file(path);
    file.write(contents);
    file.commit();
}

bool AtomicFile::write(const std::string& path, const std::string& contents,
                       const std::atomic<bool>& cancel) {
    constexpr std::size_t kChunk = 1 << 20;
    AtomicFile file(path);
    for (std::size_t done = 0; done < contents.size(); done += kChunk) {
        if (cancel.load()) {
            file.abandon();
            return false;
        }
        file.write(std::string_view(contents).substr(done, kChunk));
    }
    if (cancel.load()) {
        file.abandon();
        return false;
    }
    file.commit();
    return true;
}

void AtomicFile::probe(const std::string& path) {
    const Target target = resolve(path);
    if (target.kind == Target::Stream) {
        if (::fcntl(target.fd, F_GETFL) < 0)
            fail(path, errno);
        return;
    }
    if (target.kind == Target::Direct) {
        if (::access(target.path.c_str(), W_OK) != 0)
            fail(path, errno);
        return;
    }
    std::string name;
    const int fd = createTemporary(path, target.path, name);
    ::close(fd);
    ::unlink(name.c_str());
    forget(name);
}

} // namespace ulvamir
