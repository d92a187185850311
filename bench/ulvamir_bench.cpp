// ulvamir-bench N k p h seed: one experiment-mode run against the window's shared display.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <optional>

#include "InstantPacer.h"
#include "RunState.h"
#include "SharedDisplay.h"
#include "Text.h"
#include "TransmitLoop.h"

int main(int argc, char** argv) {
    // Wrong argument counts exit with status 2, the same status as a malformed seed.
    if (argc != 6) {
        std::fprintf(stderr, "usage: ulvamir-bench N k p h seed\n");
        return 2;
    }
    ulvamir::RunInputs inputs;
    inputs.N = ulvamir::fromUtf8(argv[1]);
    inputs.k = ulvamir::fromUtf8(argv[2]);
    inputs.p = ulvamir::fromUtf8(argv[3]);
    inputs.h = ulvamir::fromUtf8(argv[4]);
    // strtoul must consume the whole argument: an empty argument or trailing text such as "12x" is
    // refused.
    char* end = nullptr;
    const unsigned long seed = std::strtoul(argv[5], &end, 10);
    if (end == argv[5] || *end != '\0') {
        std::fprintf(stderr, "seed must be a decimal number\n");
        return 2;
    }

    std::optional<ulvamir::RunParameters> params;
    try {
        // parse throws on values it rejects; its message is printed and the exit status is 1, kept
        // apart from the usage errors' 2.
        params = ulvamir::RunParameters::parse(inputs);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }

    ulvamir::RunState state;
    state.NoDelay = true;
    ulvamir::SharedDisplay display;
    ulvamir::InstantPacer pacer;
    // Only the loop is timed, not parsing or building the display.
    const auto begin = std::chrono::steady_clock::now();
    // The cast keeps the low 32 bits of the seed, so larger values wrap.
    ulvamir::TransmitLoop(state, display, *params, pacer, static_cast<std::uint32_t>(seed));
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    // The counters are read through load() once the loop has returned.
    std::printf("Nres=%d\nNsent=%d\nsteps=%lld\nseconds=%.6f\n", state.Nres.load(),
                state.Nsent.load(), static_cast<long long>(state.Steps.load()), seconds);
    return 0;
}
