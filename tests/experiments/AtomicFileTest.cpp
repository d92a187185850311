// Careful file writing: whole files, links followed, FIFOs and devices written in place, long
// names, size limits, and nothing left behind on failure.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "AtomicFile.h"
#include "ScratchFolderTest.h"

namespace ulvamir {
namespace {

namespace fs = std::filesystem;

// A FIFO's reading end, opened without waiting, so that a writer's open does not wait either
// and a build that replaced the FIFO fails the test instead of hanging it.
int openFifoReader(const fs::path& fifo) {
    return ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
}

// What is in the pipe now (its writer gone), up to its end.
std::string drain(int fd) {
    std::string text;
    char buffer[4096];
    ssize_t size = 0;
    while ((size = ::read(fd, buffer, sizeof buffer)) > 0)
        text.append(buffer, static_cast<std::size_t>(size));
    return text;
}

class AtomicFileTest : public ScratchFolderTest {
protected:
    std::set<std::string> names() const {
        std::set<std::string> result;
        for (const auto& entry : fs::directory_iterator(dir_))
            result.insert(entry.path().filename().string());
        return result;
    }
};

TEST_F(AtomicFileTest, ANewOrExistingFileIsWrittenWholeAndKeepsItsPermissions) {
    const fs::path file = dir_ / "out.csv";
    AtomicFile::write(file.string(), "first\n");
    EXPECT_EQ(readFile(file), "first\n");
    ::chmod(file.c_str(), 0640);

    AtomicFile writer(file.string());
    EXPECT_FALSE(writer.direct());
    writer.write("second ");
    writer.write(std::string(200000, 'x')); // past the buffer
    EXPECT_EQ(readFile(file), "first\n");   // unchanged until the commit
    writer.commit();
    EXPECT_EQ(readFile(file), "second " + std::string(200000, 'x'));
    struct stat info {};
    ASSERT_EQ(::stat(file.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0640u);
    EXPECT_EQ(names(), std::set<std::string>{"out.csv"});
}

TEST_F(AtomicFileTest, AnAbandonedOrCancelledWriteLeavesTheOldFileAndNoTemporary) {
    const fs::path file = dir_ / "out.csv";
    AtomicFile::write(file.string(), "old\n");
    {
        AtomicFile writer(file.string());
        writer.write(std::string(100000, 'y'));
        EXPECT_EQ(names().size(), 2u); // the file and the temporary one
    }                                  // not committed
    EXPECT_EQ(readFile(file), "old\n");
    EXPECT_EQ(names(), std::set<std::string>{"out.csv"});

    const std::atomic<bool> cancel{true};
    EXPECT_FALSE(AtomicFile::write(file.string(), "new\n", cancel));
    EXPECT_EQ(readFile(file), "old\n");
    EXPECT_EQ(names(), std::set<std::string>{"out.csv"});
}

TEST_F(AtomicFileTest, ALinkIsFollowedAndStaysALink) {
    fs::create_directory(dir_ / "data");
    const fs::path target = dir_ / "data" / "real.csv";
    std::ofstream(target) << "old\n";
    fs::create_symlink("data/real.csv", dir_ / "relative.csv");
    fs::create_symlink(target, dir_ / "absolute.csv");
    fs::create_symlink("relative.csv", dir_ / "chain.csv");
    for (const char* name : {"relative.csv", "absolute.csv", "chain.csv"}) {
        SCOPED_TRACE(name);
        const std::string contents = std::string("through ") + name + "\n";
        AtomicFile::write((dir_ / name).string(), contents);
        EXPECT_TRUE(fs::is_symlink(dir_ / name));
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(target)));
        EXPECT_EQ(readFile(target), contents);
    }
    EXPECT_EQ(fs::read_symlink(dir_ / "chain.csv"), "relative.csv");
    EXPECT_EQ(names(),
              (std::set<std::string>{"data", "relative.csv", "absolute.csv", "chain.csv"}));
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_ / "data"), fs::directory_iterator()), 1);

    // A link to a file not there yet creates the file, and the link stays.
    fs::create_symlink("data/new.csv", dir_ / "dangling.csv");
    AtomicFile::write((dir_ / "dangling.csv").string(), "new\n");
    EXPECT_TRUE(fs::is_symlink(dir_ / "dangling.csv"));
    EXPECT_EQ(readFile(dir_ / "data" / "new.csv"), "new\n");

    // A loop of links is refused and changes nothing.
    fs::create_symlink("loop-b", dir_ / "loop-a");
    fs::create_symlink("loop-a", dir_ / "loop-b");
    const std::string loop = (dir_ / "loop-a").string();
    EXPECT_THROW(
        {
            try {
                AtomicFile::write(loop, "x");
            } catch (const FileWriteError& e) {
                EXPECT_STREQ(
                    e.what(),
                    ("cannot write " + loop + ": Too many levels of symbolic links").c_str());
                throw;
            }
        },
        FileWriteError);
    EXPECT_TRUE(fs::is_symlink(dir_ / "loop-a"));
}

TEST_F(AtomicFileTest, AFifoIsWrittenDirectlyAndStaysAFifo) {
    const fs::path fifo = dir_ / "pipe";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    fs::create_symlink("pipe", dir_ / "to-pipe");
    for (const fs::path& path : {fifo, dir_ / "to-pipe"}) {
        SCOPED_TRACE(path.string());
        const int reader = openFifoReader(fifo);
        ASSERT_GE(reader, 0);
        AtomicFile writer(path.string());
        EXPECT_TRUE(writer.direct());
        writer.write("streamed\n");
        writer.commit();
        EXPECT_EQ(drain(reader), "streamed\n");
        ::close(reader);
        EXPECT_TRUE(fs::is_fifo(fs::symlink_status(fifo)));
    }
    EXPECT_EQ(names(), (std::set<std::string>{"pipe", "to-pipe"}));
}

TEST_F(AtomicFileTest, AStandardStreamByNameIsWrittenThroughItsDescriptor) {
    // /dev/fd/N and /proc/self/fd/N of a pipe's writing end: written into the pipe, and
    // nothing is created or replaced anywhere.
    for (const std::string prefix : {"/dev/fd/", "/proc/self/fd/"}) {
        SCOPED_TRACE(prefix);
        int ends[2];
        ASSERT_EQ(::pipe(ends), 0);
        {
            AtomicFile writer(prefix + std::to_string(ends[1]));
            EXPECT_TRUE(writer.direct());
            writer.write("through the descriptor\n");
            writer.commit();
        }
        ::close(ends[1]);
        char buffer[64] = {};
        const ssize_t size = ::read(ends[0], buffer, sizeof buffer);
        ::close(ends[0]);
        EXPECT_EQ(std::string(buffer, static_cast<std::size_t>(std::max<ssize_t>(size, 0))),
                  "through the descriptor\n");
    }
}

TEST_F(AtomicFileTest, ACharacterDeviceIsWrittenDirectlyAndStaysADevice) {
    // A node of the null device of our own, in the scratch folder.
    const fs::path node = dir_ / "null";
    if (::mknod(node.c_str(), S_IFCHR | 0666, ::makedev(1, 3)) != 0)
        GTEST_SKIP() << "mknod needs root: " << std::strerror(errno);
    fs::create_symlink("null", dir_ / "to-null");
    for (const fs::path& path : {node, dir_ / "to-null"}) {
        AtomicFile writer(path.string());
        EXPECT_TRUE(writer.direct());
        writer.write(std::string(300000, 'z'));
        writer.commit();
        EXPECT_TRUE(fs::is_character_file(fs::symlink_status(node)));
    }
    EXPECT_NO_THROW(AtomicFile::probe(node.string()));
    EXPECT_EQ(names(), (std::set<std::string>{"null", "to-null"}));
}

TEST_F(AtomicFileTest, ANameThatFitsGetsATemporaryNameThatFitsToo) {
    const long limit = ::pathconf(dir_.c_str(), _PC_NAME_MAX);
    ASSERT_GT(limit, 20);
    // The longest name allowed, also one whose cut would fall inside a two-byte letter.
    const std::string ascii(static_cast<std::size_t>(limit), 'a');
    std::string cyrillic;
    while (cyrillic.size() + 2 <= static_cast<std::size_t>(limit))
        cyrillic += "ж";
    for (const std::string& name : {ascii, cyrillic, std::string(250, 'b')}) {
        SCOPED_TRACE(name.size());
        AtomicFile writer((dir_ / name).string());
        writer.write("long\n");
        writer.commit();
        EXPECT_EQ(readFile(dir_ / name), "long\n");
        fs::remove(dir_ / name);
    }
    // One byte more does not fit: refused before anything is written.
    const std::string tooLong = (dir_ / (ascii + "a")).string();
    try {
        AtomicFile writer(tooLong);
        ADD_FAILURE() << "a name over the limit was taken";
    } catch (const FileWriteError& e) {
        EXPECT_EQ(std::string(e.what()), "cannot write " + tooLong + ": File name too long");
    }
    EXPECT_TRUE(names().empty());
}

TEST_F(AtomicFileTest, PathsThatCannotBeFilesAreRefused) {
    struct Case {
        std::string path;
        std::string message;
    };
    const std::string missing = (dir_ / "no-such-folder" / "out.csv").string();
    const std::vector<Case> cases = {
        {"", "cannot write: the file name is empty"},
        {dir_.string(), "cannot write " + dir_.string() + ": Is a directory"},
        {dir_.string() + "/", "cannot write " + dir_.string() + "/: Is a directory"},
        {missing, "cannot write " + missing + ": No such file or directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        for (const bool probe : {false, true}) {
            try {
                if (probe)
                    AtomicFile::probe(c.path);
                else
                    AtomicFile::write(c.path, "x");
                ADD_FAILURE() << "accepted";
            } catch (const FileWriteError& e) {
                EXPECT_EQ(std::string(e.what()), c.message);
            }
        }
    }
    EXPECT_TRUE(names().empty());
}

TEST_F(AtomicFileTest, AWriteOverTheFileSizeLimitFailsCleanly) {
    // In a child, whose limit and signals are its own: the write fails with "File too
    // large" instead of SIGXFSZ ending the process, the old file stays and no temporary
    // file is left.
    const fs::path file = dir_ / "big.csv";
    std::ofstream(file) << "old\n";
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        struct rlimit limit {};
        limit.rlim_cur = limit.rlim_max = 100000;
        ::setrlimit(RLIMIT_FSIZE, &limit);
        try {
            AtomicFile writer(file.string());
            for (int i = 0; i < 100; ++i)
                writer.write(std::string(10000, 'q'));
            writer.commit();
        } catch (const FileWriteError& e) {
            const std::string expected = "cannot write " + file.string() + ": File too large";
            ::_exit(e.what() == expected ? 10 : 11);
        }
        ::_exit(12);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 10);
    EXPECT_EQ(readFile(file), "old\n");
    EXPECT_EQ(names(), std::set<std::string>{"big.csv"});
}

} // namespace
} // namespace ulvamir
