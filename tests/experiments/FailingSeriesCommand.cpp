// ulvamir-series whose workers fail at the third point, to see how the command ends then.
#include <stdexcept>

#include "SeriesCommand.h"
#include "SeriesRunner.h"

int main(int argc, char** argv) {
    return SeriesCommand::run(argc, argv, [](ulvamir::SeriesRunner& runner) {
        runner.setRunHook([](std::int64_t point, std::int64_t) {
            if (point == 2)
                throw std::runtime_error("injected failure at point 2");
        });
    });
}
