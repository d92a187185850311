// The writes a whole run must make, derived step by step from the protocol's rules.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "RecorderSurface.h"

namespace ulvamir::test {

// Replays the protocol for a run that ends by itself with NoDelay set. Only the error
// pass is random, so its outcome is read from the recorded writes (the two receiver
// rows of each normal step) after checking that it obeys the error rules: marks only
// replace characters with "*", only one direction at a time, never on a direction whose
// partner is already in error, never on the last h blocks of the run.
class ProtocolOracle {
public:
    using Write = RecorderSurface::Write;

    ProtocolOracle(std::int32_t N, std::int32_t k, std::int32_t h);

    // The full list of writes the run must make, from the start of the run to its end.
    std::vector<Write> expectedWrites(const std::vector<Write>& recorded);

    // Error-rule violations seen in the recorded error passes.
    const std::vector<std::string>& problems() const { return problems_; }
    std::int64_t steps() const { return steps_; }
    std::int64_t episodes() const { return episodes_; }

private:
    std::u16string dataField(char16_t first, std::int64_t block) const;
    std::u16string observed(const std::vector<Write>& recorded, std::size_t at, Station station,
                            int row, const std::u16string& clean);
    int marks(const std::u16string& clean, const std::u16string& seen, std::int64_t block);

    const std::int32_t N_, k_, h_;
    std::vector<std::string> problems_;
    std::int64_t steps_ = 0;
    std::int64_t episodes_ = 0;
};

} // namespace ulvamir::test
