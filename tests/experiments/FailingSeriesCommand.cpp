// ulvamir-series whose workers fail at the third point, to see how the command ends then: with
// an error of their own, or out of memory when ULVAMIR_TEST_FAILURE is "memory".
#include <cstdlib>
#include <new>
#include <stdexcept>
#include <string>

#include "SeriesCommand.h"
#include "SeriesRunner.h"

int main(int argc, char** argv) {
    const char* kind = std::getenv("ULVAMIR_TEST_FAILURE");
    const bool memory = kind != nullptr && std::string(kind) == "memory";
    return SeriesCommand::run(argc, argv, [memory](ulvamir::SeriesRunner& runner) {
        runner.setRunHook([memory](std::int64_t point, std::int64_t) {
            if (point != 2)
                return;
            if (memory)
                throw std::bad_alloc();
            throw std::runtime_error("injected failure at point 2");
        });
    });
}
