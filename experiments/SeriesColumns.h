// The columns of a series point: how each is named, written, read back and headed for a person.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "SeriesResult.h"

namespace ulvamir {

// One cell's value: none (an empty csv cell, json null), a whole number, a real or a text.
using SeriesValue = std::variant<std::monostate, std::int64_t, double, std::string>;

struct SeriesColumn {
    enum class Type { Whole, Real, Text };
    // Where the column is written. A column written nowhere is one a person sees (the lab's
    // copy) and the files do not carry, as it follows from the others.
    enum Formats : unsigned { None = 0, Csv = 1, Json = 2, Table = 4 };
    // Whether a csv reader needs the column, takes it when present, or passes it over (the
    // theory is computed anew from the parameters).
    enum class Reading { No, Required, Optional };

    std::string_view name;         // the csv header's and json's name: "throughput_ci95"
    std::string_view heading;      // for a person, in Russian (UTF-8): "N/шаги"
    std::string_view tableHeading; // the aligned table's heading, when Formats::Table
    int decimals = 0;              // the aligned table's decimals of a real
    Type type = Type::Real;
    unsigned formats = None;
    SeriesValue (*value)(const PointResult&) = nullptr;
    // What a person is shown, where it differs from value (the protocol's Russian name).
    SeriesValue (*shown)(const PointResult&) = nullptr;
    Reading reading = Reading::No;
    // A whole number read back lies in min..max; a real read back is finite and not below 0.
    std::int64_t min = 0, max = 0;
    // Stores a value read back (none: the column is absent or its cell empty). False when a
    // text names nothing known.
    bool (*put)(PointResult&, const SeriesValue&) = nullptr;
    // A protocol's own parameter: its value at a point of that protocol, else none.
    const ProtocolParameter* parameter = nullptr;

    // The column's value at a point, and what a person is shown.
    SeriesValue valueOf(const PointResult& r) const;
    SeriesValue personValue(const PointResult& r) const { return shown ? shown(r) : valueOf(r); }
    // Stores a value read back (see put); a protocol parameter takes its default when none.
    bool store(PointResult& r, const SeriesValue& value) const;
};

class SeriesColumns {
public:
    // Every column of a point in the order of the outputs: the parameters, the measured
    // statistics, the theory, the protocol, then the columns added since (the intervals of
    // steps and throughput), then the protocols' own parameters (ProtocolRegistry), so that
    // older readers keep finding theirs where they were.
    static std::span<const SeriesColumn> all();
    // The column of this name; throws std::out_of_range when there is none.
    static const SeriesColumn& named(std::string_view name);

    // The csv text of a value: whole numbers in digits, reals as SeriesOutput::real, none empty.
    static std::string csvText(const SeriesValue& value);
};

} // namespace ulvamir
