// Refused loss scenarios: the English message the command lines print, and the parts a window
// phrases in its own language.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "LossScenario.h"

using ulvamir::LossScenario;
using ulvamir::LossScenarioError;
using Reason = LossScenarioError::Reason;

namespace {

LossScenarioError refusalOf(const std::function<void()>& run) {
    try {
        run();
    } catch (const LossScenarioError& error) {
        return error;
    }
    ADD_FAILURE() << "not refused";
    return LossScenarioError(Reason::Unreadable, {}, 0, {});
}

} // namespace

// Every refusal keeps its message and names its reason, its item, its limit and where it
// stands: a list, a file's line, N of the run.
TEST(LossScenarioTest, RefusalNamesItsParts) {
    const std::string path =
        (std::filesystem::temp_directory_path() / "ulvamir-loss-scenario-test.txt").string();
    {
        std::ofstream file(path);
        file << "# hits\n1:1\n\n2:x\n";
    }
    const struct {
        const char* name;
        std::function<void()> run;
        Reason reason;
        std::string item;
        std::int64_t limit;
        int line;
        std::string path;
        std::string what;
    } cases[] = {
        {"no colon", [] { LossScenario::parse("3:1 seven"); }, Reason::NotAnItem, "seven", 0, 0, "",
         "«seven»: not a loss item; write BLOCK:ATTEMPT, for example 3:1 (A or B in front names "
         "the direction)"},
        {"block text", [] { LossScenario::parse("x:1"); }, Reason::BlockNotNumber, "x:1",
         2147483646, 0, "", "«x:1»: the block must be a whole number 0..2147483646"},
        {"attempt too large", [] { LossScenario::parse("B4:2147483648"); },
         Reason::AttemptNotNumber, "B4:2147483648", 2147483647, 0, "",
         "«B4:2147483648»: the attempt must be a whole number 1..2147483647"},
        {"attempt 0", [] { LossScenario::parse("5:0"); }, Reason::AttemptZero, "5:0", 2147483647, 0,
         "", "«5:0»: attempts are counted from 1 (1 is the first sending)"},
        {"file line", [] { LossScenario::parseFile("1:1\n# c\n2:0 # x\n"); }, Reason::AttemptZero,
         "2:0", 2147483647, 3, "",
         "line 3: «2:0»: attempts are counted from 1 (1 is the first sending)"},
        {"file read", [&path] { LossScenario::read(path); }, Reason::AttemptNotNumber, "2:x",
         2147483647, 4, path,
         path + ", line 4: «2:x»: the attempt must be a whole number 1..2147483647"},
        {"file missing", [&path] { LossScenario::read(path + ".none"); }, Reason::Unreadable, "", 0,
         0, path + ".none", "cannot read " + path + ".none"},
        {"beyond N",
         [] {
             if (auto error = LossScenario::parse("2:1 B8:1").beyond(8))
                 throw *error;
         },
         Reason::BeyondRun, "B8:1", 8, 0, "", "«B8:1»: block 8 is beyond the run's blocks 0..7"},
        {"beyond N 0",
         [] {
             if (auto error = LossScenario::parse("0:1").beyond(0))
                 throw *error;
         },
         Reason::BeyondRun, "0:1", 0, 0, "",
         "«0:1»: block 0 is beyond the run, which sends no block"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const LossScenarioError error = refusalOf(c.run);
        EXPECT_EQ(error.reason(), c.reason);
        EXPECT_EQ(error.item(), c.item);
        EXPECT_EQ(error.limit(), c.limit);
        EXPECT_EQ(error.line(), c.line);
        EXPECT_EQ(error.path(), c.path);
        EXPECT_EQ(std::string(error.what()), c.what);
    }
    // refusal() says in text what beyond() says as an error; nothing when every block is in.
    EXPECT_EQ(LossScenario::parse("2:1 B8:1").refusal(8),
              "«B8:1»: block 8 is beyond the run's blocks 0..7");
    EXPECT_FALSE(LossScenario::parse("7:1 B7:2").beyond(8));
    std::filesystem::remove(path);
}
