// ulvamir-series-bench N k p h seed [protocol]: one display-free run of a series, timed.
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "ProtocolRegistry.h"
#include "RunParameters.h"
#include "SeriesPlan.h"

namespace {
// Succeeds only if strtoll consumed all the text and the value lies in [min, max]: "05" gives 5,
// while "5k" and "" fail.
bool parse(const char* text, long long min, long long max, long long& value) {
    char* end = nullptr;
    value = std::strtoll(text, &end, 10);
    return end != text && *end == '\0' && value >= min && value <= max;
}
} // namespace

int main(int argc, char** argv) {
    // Holds N, k, p, h and seed in argument order.
    long long v[5];
    // N, k, p, h within the run's limits; the seed within the series'.
    using ulvamir::RunParameters;
    // The seed's lower bound is 0; its upper bound comes from the series plan, not from the run.
    const long long min[5] = {RunParameters::kMinN, RunParameters::kMinK, RunParameters::kMinP,
                              RunParameters::kMinH, 0};
    const long long max[5] = {RunParameters::kMaxN, RunParameters::kMaxK, RunParameters::kMaxP,
                              RunParameters::kMaxH, ulvamir::SeriesPlan::kMaxSeed};
    bool ok = argc == 6 || argc == 7;
    // A seventh argument is looked up by id, and an unknown id gives null, which leads to the
    // usage message; without it the standard protocol is used.
    const ulvamir::Protocol* protocol = argc == 7 ? ulvamir::ProtocolRegistry::find(argv[6])
                                                  : &ulvamir::ProtocolRegistry::standard();
    ok = ok && protocol != nullptr;
    // Because ok gates the loop, checking stops at the first bad argument.
    for (int i = 0; ok && i < 5; ++i)
        ok = parse(argv[i + 1], min[i], max[i], v[i]);
    if (!ok) {
        std::fprintf(
            stderr,
            "usage: ulvamir-series-bench N k p h seed [protocol] (N, p >= 0; k %lld..%lld; "
            "h %lld..%lld; protocol one of %s, default %s)\n",
            min[1], max[1], min[3], max[3], ulvamir::ProtocolRegistry::idList().c_str(),
            std::string(ulvamir::ProtocolRegistry::standard().id).c_str());
        return 2;
    }
    // validate receives values that have already passed these bounds.
    const ulvamir::RunParameters params = ulvamir::RunParameters::validate(
        static_cast<std::int32_t>(v[0]), static_cast<std::int32_t>(v[1]),
        static_cast<std::int32_t>(v[2]), static_cast<std::int32_t>(v[3]));
    // A protocol can refuse parameters that are within the limits; the value that failed and its
    // limit are printed, with exit status 2.
    if (const ulvamir::RunRefusal refusal = protocol->refusal(params)) {
        std::fprintf(stderr,
                     "ulvamir-series-bench: %s cannot run these parameters (%g, limit %g)\n",
                     std::string(protocol->id).c_str(), refusal.value, refusal.limit);
        return 2;
    }
    // The timing includes building the run as well as running it.
    const auto begin = std::chrono::steady_clock::now();
    const std::unique_ptr<ulvamir::ProtocolRun> run = protocol->makeRun(params);
    const ulvamir::RunCounts counts = run->run(static_cast<std::uint32_t>(v[4]));
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    // Nres is printed under the protocol's own repeatsName label.
    std::printf("%s=%lld\nNsent=%d\nsteps=%lld\nseconds=%.6f\n",
                std::string(protocol->repeatsName).c_str(), static_cast<long long>(counts.Nres),
                counts.Nsent, static_cast<long long>(counts.steps), seconds);
    return 0;
}
