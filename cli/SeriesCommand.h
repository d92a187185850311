// The ulvamir-series command: options, the series, its progress and its output.
#pragma once

#include <functional>

namespace ulvamir {
class SeriesRunner;
}

class SeriesCommand {
public:
    // Runs the command as main() would and returns its exit status: 0 done, 1 the output
    // could not be written or the series failed, 2 bad options, 130 interrupted. prepare is
    // called with the runner before it starts (tests use it to make a worker fail).
    static int run(int argc, char** argv,
                   const std::function<void(ulvamir::SeriesRunner&)>& prepare = {});
};
