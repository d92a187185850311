// A test fixture with a scratch folder of its own, removed afterwards, and files read back whole.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace ulvamir {

class ScratchFolderTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The whole content of a file, empty when it cannot be read.
    static std::string readFile(const std::filesystem::path& path);

    std::filesystem::path dir_;
};

} // namespace ulvamir
