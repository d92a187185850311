// What the lanes of ulvamir-protocols run: protocols, the point's parameters, the seed or losses.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "LectureLimits.h"
#include "Protocol.h"
#include "SeriesOptions.h"

// One whole-number parameter of the lanes, as the command line and the window's form know it.
// The limits of k and p are the simulator's; N and h stop at what the window shows without
// waiting (a run's steps are kept as checkpoints, re-run when scrolled back), the seed is the
// series' 32-bit seed.
struct LaneParameter {
    enum class Id { K, N, H, P, Seed, Window };
    Id id;
    std::string_view name; // with its dashes: "--k"
    std::string_view help; // English, for --help, before the limits and default
    std::int64_t min = 0, max = 0, standard = 0;
};

// Plain data, checked: the lanes only ever run a setup that check() accepted.
struct LaneSetup {
    static constexpr std::size_t kMaxLanes = 4;
    static constexpr std::int32_t kMinN = ulvamir::LectureLimits::kMinN;
    static constexpr std::int32_t kMaxN = ulvamir::LectureLimits::kMaxN;
    static constexpr std::int32_t kMaxH = ulvamir::LectureLimits::kMaxH;

    // The default lanes: the simulator's protocol and the three classic ones.
    std::vector<const ulvamir::Protocol*> protocols = standardProtocols();
    std::int32_t k, N, h, p;
    std::uint32_t seed;
    std::int32_t window; // the sender window W of a protocol that declares one
    // The losses in the scenario's own text; empty: the channel's draws from the seed.
    std::string losses;

    LaneSetup();

    static std::vector<const ulvamir::Protocol*> standardProtocols();
    static std::span<const LaneParameter> parameters();
    static const LaneParameter& parameter(LaneParameter::Id id);

    std::int64_t value(LaneParameter::Id id) const;
    void setValue(LaneParameter::Id id, std::int64_t value);

    // Parses one parameter's text ("5", " 20 ") in its limits; throws SeriesOptionError naming
    // the parameter's option (NotWholeNumber, OutOfRange). Changes nothing then.
    void set(const LaneParameter& parameter, const std::string& text);
    // Parses a list of 1..4 protocol ids, each at most once; throws SeriesOptionError naming
    // --protocol. Changes nothing then.
    void setProtocols(const std::string& text);
    // The values of the protocol's own parameters (the window W of a windowed protocol).
    ulvamir::ProtocolValues valuesFor(const ulvamir::Protocol& protocol) const;
    // Whether the protocol sends both ways at once (the simulator's own, the blocking one).
    static bool duplex(const ulvamir::Protocol& protocol);

    // The ids as --protocol takes them: "blocking,go-back-n".
    std::string protocolIds() const;

    // Whether every protocol can run these parameters in reasonable time (a block that almost
    // never gets through is refused); throws SeriesOptionError naming --p or --N.
    void check() const;

    friend bool operator==(const LaneSetup&, const LaneSetup&) = default;
};
