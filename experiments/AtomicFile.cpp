// Writes a whole file or nothing: a temporary file in the same folder, renamed at the end.
//
// The temporary file is created next to the target (rename is atomic only within one file
// system) with a name no other writer uses, written in chunks, flushed to the disk, and
// renamed over the target. Until the rename the target keeps its old contents; on any failure
// or cancel the temporary file is removed.
#include "AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace ulvamir {

namespace {

constexpr std::size_t kChunk = 1 << 20;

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
    throw FileWriteError("cannot write " + path + ": " + std::strerror(error));
}

// Creates a new temporary file next to path; returns its descriptor and name.
int createTemporary(const std::string& path, std::string& name) {
    static std::atomic<unsigned> counter{0};
    if (path.empty())
        fail(path, ENOENT);
    if (path.back() == '/')
        fail(path, EISDIR);
    struct stat info {};
    if (::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode))
        fail(path, EISDIR);
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = folderOf(path) + "." + baseOf(path) + "." + std::to_string(::getpid()) + "." +
               std::to_string(counter.fetch_add(1)) + ".tmp";
        const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0)
            return fd;
        if (errno != EEXIST)
            fail(path, errno);
    }
    fail(path, EEXIST);
}

bool writeFile(const std::string& path, const std::string& contents,
               const std::atomic<bool>* cancel) {
    std::string name;
    const int fd = createTemporary(path, name);
    // A file that is replaced keeps its permissions.
    struct stat old {};
    if (::stat(path.c_str(), &old) == 0)
        ::fchmod(fd, old.st_mode & 07777);
    auto abandon = [&](int error) {
        ::close(fd);
        ::unlink(name.c_str());
        if (error != 0)
            fail(path, error);
    };
    std::size_t done = 0;
    while (done < contents.size()) {
        if (cancel != nullptr && cancel->load()) {
            abandon(0);
            return false;
        }
        const std::size_t size = std::min(kChunk, contents.size() - done);
        const ssize_t written = ::write(fd, contents.data() + done, size);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            abandon(errno);
        }
        done += static_cast<std::size_t>(written);
    }
    if (::fsync(fd) != 0)
        abandon(errno);
    if (::close(fd) != 0) {
        const int error = errno;
        ::unlink(name.c_str());
        fail(path, error);
    }
    if (cancel != nullptr && cancel->load()) {
        ::unlink(name.c_str());
        return false;
    }
    if (::rename(name.c_str(), path.c_str()) != 0) {
        const int error = errno;
        ::unlink(name.c_str());
        fail(path, error);
    }
    return true;
}

} // namespace

void AtomicFile::write(const std::string& path, const std::string& contents) {
    writeFile(path, contents, nullptr);
}

bool AtomicFile::write(const std::string& path, const std::string& contents,
                       const std::atomic<bool>& cancel) {
    return writeFile(path, contents, &cancel);
}

void AtomicFile::probe(const std::string& path) {
    std::string name;
    const int fd = createTemporary(path, name);
    ::close(fd);
    ::unlink(name.c_str());
}

} // namespace ulvamir
