// ulvamir-series-bench N k p h seed: one display-free run (the series' kind of run), timed.
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "CountingRun.h"

namespace {
bool parse(const char* text, long long min, long long max, long long& value) {
    char* end = nullptr;
    value = std::strtoll(text, &end, 10);
    return end != text && *end == '\0' && value >= min && value <= max;
}
} // namespace

int main(int argc, char** argv) {
    long long v[5];
    const long long max[5] = {2147483647, 50, 2147483647, 10000000, 4294967295};
    const long long min[5] = {0, 5, 0, 1, 0};
    bool ok = argc == 6;
    for (int i = 0; ok && i < 5; ++i)
        ok = parse(argv[i + 1], min[i], max[i], v[i]);
    if (!ok) {
        std::fprintf(
            stderr,
            "usage: ulvamir-series-bench N k p h seed (N, p >= 0; k 5..50; h 1..10000000)\n");
        return 2;
    }
    const auto begin = std::chrono::steady_clock::now();
    const ulvamir::CountingRun run(ulvamir::RunParameters::validate(
        static_cast<std::int32_t>(v[0]), static_cast<std::int32_t>(v[1]),
        static_cast<std::int32_t>(v[2]), static_cast<std::int32_t>(v[3])));
    const ulvamir::RunCounts counts = run.run(static_cast<std::uint32_t>(v[4]));
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    std::printf("Nres=%d\nNsent=%d\nsteps=%lld\nseconds=%.6f\n", counts.Nres, counts.Nsent,
                static_cast<long long>(counts.steps), seconds);
    return 0;
}
