// A test fixture with a scratch folder of its own, removed afterwards, and files read back whole.
#include "ScratchFolderTest.h"

#include <stdlib.h>

#include <fstream>
#include <sstream>

namespace ulvamir {

void ScratchFolderTest::SetUp() {
    std::string pattern = (std::filesystem::temp_directory_path() / "ulvamir-test-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
}

void ScratchFolderTest::TearDown() {
    if (!dir_.empty())
        std::filesystem::remove_all(dir_);
}

std::string ScratchFolderTest::readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace ulvamir
