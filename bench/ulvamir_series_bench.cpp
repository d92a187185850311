// ulvamir-series-bench N k p h seed: one display-free run (the series' kind of run), timed.
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>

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
    const long long max[5] = {2147483647, 2147483647, 2147483647, 2147483647, 4294967295};
    const long long min[5] = {0, 0, 0, 1, 0};
    bool ok = argc == 6;
    for (int i = 0; ok && i < 5; ++i)
        ok = parse(argv[i + 1], min[i], max[i], v[i]);
    if (!ok) {
        std::fprintf(stderr, "usage: ulvamir-series-bench N k p h seed (N, k, p >= 0; h >= 1)\n");
        return 2;
    }
    ulvamir::RunParameters params;
    params.N = static_cast<std::int32_t>(v[0]);
    params.k = static_cast<std::int32_t>(v[1]);
    params.p = static_cast<std::int32_t>(v[2]);
    params.h = static_cast<std::int32_t>(v[3]);
    const auto begin = std::chrono::steady_clock::now();
    const ulvamir::CountingRun run(params);
    const ulvamir::RunCounts counts = run.run(static_cast<std::uint32_t>(v[4]));
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    std::printf("Nres=%d\nNsent=%d\nsteps=%lld\nseconds=%.6f\n", counts.Nres, counts.Nsent,
                static_cast<long long>(counts.steps), seconds);
    return 0;
}
