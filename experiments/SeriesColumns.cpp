// The columns of a series point: how each is named, written, read back and headed for a person.
#include "SeriesColumns.h"

#include <cmath>
#include <limits>
#include <stdexcept>

#include "ProtocolRegistry.h"
#include "SeriesOutput.h"
#include "TranslatableText.h"

namespace ulvamir {

namespace {

using C = SeriesColumn;
using Type = SeriesColumn::Type;
using Reading = SeriesColumn::Reading;

// Columns with this mask appear in CSV and JSON files but not in the aligned table; kEverywhere
// adds the table.
constexpr unsigned kFiles = C::Csv | C::Json;
constexpr unsigned kEverywhere = C::Csv | C::Json | C::Table;
// The real that stands for an unknown value: asReal gives it for anything not a double, and known
// turns it back into no value.
constexpr double kNone = std::numeric_limits<double>::quiet_NaN();

// Widens any whole count to the int64 alternative, the one asWhole and csvText read as whole.
SeriesValue whole(std::int64_t value) {
    return value;
}

// A real that may be unknown (NaN): none then.
SeriesValue known(double value) {
    // So a NaN interval is written as a default SeriesValue, the column's no-value, and not as a
    // double holding NaN.
    return std::isnan(value) ? SeriesValue{} : SeriesValue{value};
}

// std::get throws std::bad_variant_access when the value is not an int64, so the put of a whole
// column needs the reader to have produced one.
std::int64_t asWhole(const SeriesValue& value) {
    return std::get<std::int64_t>(value);
}

// Any non-double, such as the no-value an optional column gets when a file lacks it, becomes NaN
// instead of throwing.
double asReal(const SeriesValue& value) {
    return std::holds_alternative<double>(value) ? std::get<double>(value) : kNone;
}

// Each entry names only the fields it needs; GCC 12 warns of every field a designated
// initializer leaves to its default, which is what this table means to do.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
const SeriesColumn kColumns[] = {
    {.name = "k",
     .heading = "k",
     .tableHeading = "k",
     .type = Type::Whole,
     .formats = kEverywhere,
     .value = [](const PointResult& r) { return whole(r.point.k); },
     .reading = Reading::Required,
     .min = RunParameters::kMinK,
     .max = RunParameters::kMaxK,
     .put =
         [](PointResult& r, const SeriesValue& v) {
             // Narrowed to int32; this entry's min and max, RunParameters::kMinK to kMaxK, give
             // the range the value is meant to have.
             r.point.k = static_cast<std::int32_t>(asWhole(v));
             return true;
         }},
    {.name = "p",
     .heading = "p",
     .tableHeading = "p",
     .type = Type::Whole,
     .formats = kEverywhere,
     .value = [](const PointResult& r) { return whole(r.point.p); },
     .reading = Reading::Required,
     .min = RunParameters::kMinP,
     .max = RunParameters::kMaxP,
     .put =
         [](PointResult& r, const SeriesValue& v) {
             r.point.p = static_cast<std::int32_t>(asWhole(v));
             return true;
         }},
    {.name = "h",
     .heading = "h",
     .tableHeading = "h",
     .type = Type::Whole,
     .formats = kEverywhere,
     .value = [](const PointResult& r) { return whole(r.point.h); },
     .reading = Reading::Required,
     .min = RunParameters::kMinH,
     .max = RunParameters::kMaxH,
     .put =
         [](PointResult& r, const SeriesValue& v) {
             r.point.h = static_cast<std::int32_t>(asWhole(v));
             return true;
         }},
    {.name = "N",
     .heading = "N",
     .tableHeading = "N",
     .type = Type::Whole,
     .formats = kEverywhere,
     .value = [](const PointResult& r) { return whole(r.point.N); },
     .reading = Reading::Required,
     .min = RunParameters::kMinN,
     .max = RunParameters::kMaxN,
     .put =
         [](PointResult& r, const SeriesValue& v) {
             r.point.N = static_cast<std::int32_t>(asWhole(v));
             return true;
         }},
    {.name = "runs",
     .heading = ULVAMIR_TRANSLATABLE("SeriesColumns", "прогонов"),
     .tableHeading = "runs",
     .type = Type::Whole,
     .formats = kEverywhere,
     .value = [](const PointResult& r) { return whole(r.runs); },
     .reading = Reading::Required,
     .min = 1,
     .max = SeriesPlan::kMaxTotalRuns,
     .put =
         [](PointResult& r, const SeriesValue& v) {
             // Kept as int64 with no narrowing; min 1 and SeriesPlan::kMaxTotalRuns bound it.
             r.runs = asWhole(v);
             return true;
         }},
    {.name = "seed",
     .heading = ULVAMIR_TRANSLATABLE("SeriesColumns", "зерно"),
     .tableHeading = "seed",
     .type = Type::Whole,
     .formats = kEverywhere,
     .value = [](const PointResult& r) { return whole(r.seed); },
     .reading = Reading::Required,
     .min = 0,
     .max = SeriesPlan::kMaxSeed,
     .put =
         [](PointResult& r, const SeriesValue& v) {
             // Narrowed to the uint32 a seed is kept in; this entry's max is SeriesPlan::kMaxSeed.
             r.seed = static_cast<std::uint32_t>(asWhole(v));
             return true;
         }},
    {.name = "Nres_mean",
     .heading = ULVAMIR_TRANSLATABLE("SeriesColumns", "Nres среднее"),
     .tableHeading = "Nres mean",
     .decimals = 2,
     .formats = kEverywhere,
     .value = [](const PointResult& r) { return SeriesValue{r.Nres.mean}; },
     .reading = Reading::Required,
     .put =
         [](PointResult& r, const SeriesValue& v) {
             // A required real is stored as read; a value that is not a double comes in as NaN
             // rather than failing.
             r.Nres.mean = asReal(v);
             return true;
         }},
    {.name = "Nres_sd",
     .heading = ULVAMIR_TRANSLATABLE("SeriesColumns", "Nres ст. откл."),
     .tableHeading = "sd",
     .decimals = 2,
     .formats = kEverywhere,
     .value = [](const PointResult& r) { return SeriesValue{r.Nres.sd}; },
     .reading = Reading::Required,
     .put =
         [](PointResult& r, const SeriesValue& v) {
             r.Nres.sd = asReal(v);
             return true;
         }},
    {.name = "Nres_ci95",
     .heading = ULVAMIR_TRANSLATABLE("SeriesColumns", "Nres 95% ДИ"),
     .tableHeading = "+-95%",
     .decimals = 2,
     .formats = kEverywhere,
     .value = [](const PointResult& r) { return SeriesValue{r.Nres.ci95}; },
     .reading = Reading::Required,
     .put =
         [](PointResult& r, const SeriesValue& v) {
             r.Nres.ci95 = asReal(v);
             return true;
         }},
    {.name = "steps_mean",
     .heading = ULVAMIR_TRANSLATABLE("SeriesColumns", "шагов в среднем"),
     .tableHeading = "steps mean",
     .decimals = 1,
     .formats = kEverywhere,
     .value = [](const PointResult& r) { return SeriesValue{r.stepsMean}; },
     .reading = Reading::Required,
     .put =
         [](PointResult& r, const SeriesValue& v) {
             r.stepsMean = asReal(v);
             return true;
         }},
    {.name = "throughput_mean",
     .heading = ULVAMIR_TRANSLATABLE("SeriesColumns", "N/шаги"),
     .tableHeading = "throughput",
     .decimals = 4,
     .formats = kEverywhere,
     .value = [](const PointResult& r) { return SeriesValue{r.throughputMean}; },
     .reading = Reading::Required,
     .put =
         [](PointResult& r, const SeriesValue& v) {
             r.throughputMean = asReal(v);
             return true;
         }},
    {.name = "Nres_theory",
     .heading = ULVAMIR_TRANSLATABLE("SeriesColumns", "Nres теория"),
     .tableHeading = "Nres theory",
     .decimals = 2,
     .formats = kEverywhere,
     .value = [](const PointResult& r) { return SeriesValue{r.theory.Nres}; }},
    {.name = "throughput_theory",
     .heading = ULVAMIR_TRANSLATABLE("SeriesColumns", "N/шаги теория"),
     .tableHeading = "throughput theory",
     .decimals = 4,
     .formats = kEverywhere,
     .value = [](const PointResult& r) { return SeriesValue{r.theory.throughput}; }},
    {.name = "steps_theory",
     .heading = ULVAMIR_TRANSLATABLE("SeriesColumns", "шагов по теории"),
     .formats = kFiles,
     .value = [](const PointResult& r) { return SeriesValue{r.theory.steps}; }},
    {.name = "q",
     .heading = "q",
     .tableHeading = "q",
     .decimals = 6,
     .formats = kEverywhere,
     .value = [](const PointResult& r) { return SeriesValue{r.theory.q}; }},
    {.name = "P",
     .heading = "P",
     .formats = kFiles,
     .value = [](const PointResult& r) { return SeriesValue{r.theory.P}; }},
    {.name = "bit_error_rate",
     .heading = ULVAMIR_TRANSLATABLE("SeriesColumns", "вероятность ошибки бита"),
     .formats = kFiles,
     .value =
         [](const PointResult& r) {
             // Theory gives an optional rate for p; with none the column gets the default
             // SeriesValue instead.
             const auto rate = Theory::bitErrorRate(r.point.p);
             return rate ? SeriesValue{*rate} : SeriesValue{};
         }},
    {.name = "bit_error_figure",
     .heading = ULVAMIR_TRANSLATABLE("SeriesColumns", "ошибка бита"),
     .tableHeading = "bit error",
     .type = Type::Text,
     .formats = C::Json | C::Table,
     .value =
         [](const PointResult& r) {
             // The same choice as for the rate, but as text, and written in JSON and the table
             // only, not in CSV.
             const auto figure = Theory::bitErrorFigure(r.point.p);
             return figure ? SeriesValue{*figure} : SeriesValue{};
         }},
    {.name = "protocol",
     .heading = ULVAMIR_TRANSLATABLE("SeriesColumns", "протокол"),
     .tableHeading = "protocol",
     .type = Type::Text,
     .formats = kEverywhere,
     .value = [](const PointResult& r) { return SeriesValue{std::string(r.point.protocol->id)}; },
     .shown =
         [](const PointResult& r) { return SeriesValue{std::string(r.point.protocol->nameRu)}; },
     .reading = Reading::Optional,
     .put =
         [](PointResult& r, const SeriesValue& v) {
             // A file without the column comes from the simulator's own protocol.
             if (!std::holds_alternative<std::string>(v)) {
                 // Any non-string, as when the file has no protocol column, means the standard
                 // protocol with its defaults, and the point is accepted.
                 r.point.protocol = &ProtocolRegistry::standard();
                 r.point.values = r.point.protocol->defaults();
                 return true;
             }
             // An unknown id leaves the protocol null and returns false, so the value is refused.
             r.point.protocol = ProtocolRegistry::find(std::get<std::string>(v));
             if (r.point.protocol == nullptr)
                 return false;
             // Every value starts at its default, so a slot that no parameter column writes still
             // holds the protocol's standard.
             r.point.values = r.point.protocol->defaults();
             return true;
         }},
    // Added after the protocol: a file written before has none, and its points have no
    // intervals of throughput and steps.
    {.name = "throughput_ci95",
     .heading = ULVAMIR_TRANSLATABLE("SeriesColumns", "N/шаги 95% ДИ"),
     .formats = kFiles,
     .value = [](const PointResult& r) { return known(r.throughputCi95); },
     .reading = Reading::Optional,
     .put =
         [](PointResult& r, const SeriesValue& v) {
             // A file without this column yields NaN here, and known writes that back out as no
             // value.
             r.throughputCi95 = asReal(v);
             return true;
         }},
    {.name = "steps_ci95",
     .heading = ULVAMIR_TRANSLATABLE("SeriesColumns", "шагов 95% ДИ"),
     .formats = kFiles,
     .value = [](const PointResult& r) { return known(r.stepsCi95); },
     .reading = Reading::Optional,
     .put =
         [](PointResult& r, const SeriesValue& v) {
             r.stepsCi95 = asReal(v);
             return true;
         }},
    // For a person only: they follow from the others.
    {.name = "request_rate",
     .heading = "Nres/N",
     .value =
         [](const PointResult& r) {
             // Re-requests per block: a mean of 12.5 at N = 100 gives 0.125; N = 0 gives 0 rather
             // than a division by zero.
             return SeriesValue{r.point.N > 0 ? r.Nres.mean / r.point.N : 0.0};
         }},
    {.name = "ratio",
     .heading = ULVAMIR_TRANSLATABLE("SeriesColumns", "опыт/теория"),
     .value =
         [](const PointResult& r) {
             // With a theory Nres of 0 there is no ratio: a mean of 3 over a theory of 2.5 gives
             // 1.2, and over 0 gives no value.
             return r.theory.Nres > 0 ? SeriesValue{r.Nres.mean / r.theory.Nres} : SeriesValue{};
         }},
};
#pragma GCC diagnostic pop

} // namespace

// Fixed columns use their value function; a protocol parameter column reads the point's slot for
// that parameter instead.
SeriesValue SeriesColumn::valueOf(const PointResult& r) const {
    if (!parameter)
        return value(r);
    const std::int32_t* own = r.point.value(*parameter);
    // When the point has no slot for the parameter, the result is the default SeriesValue, so the
    // column is empty there.
    return own ? SeriesValue{std::int64_t{*own}} : SeriesValue{};
}

// A parameter column stores into the point's slot: a whole value is narrowed to int32, and
// anything else sets the parameter's standard.
bool SeriesColumn::store(PointResult& r, const SeriesValue& v) const {
    if (!parameter)
        return put(r, v);
    // The protocol column comes first, so the point's protocol is known here.
    if (std::int32_t* own = r.point.value(*parameter))
        *own = std::holds_alternative<std::int64_t>(v)
                   ? static_cast<std::int32_t>(std::get<std::int64_t>(v))
                   : parameter->standard;
    // Returns true even when the point has no slot for the parameter, so an unused parameter
    // column never refuses a point.
    return true;
}

std::span<const SeriesColumn> SeriesColumns::all() {
    // Built once, on the first call, under C++'s thread-safe static initialisation; the span
    // returned points into this vector for the rest of the program.
    static const std::vector<SeriesColumn> columns = [] {
        // The parameter columns are appended after the whole fixed table, the protocol column
        // included.
        std::vector<SeriesColumn> list(std::begin(kColumns), std::end(kColumns));
        // One column per declared parameter of each protocol, in registry order; two protocols
        // declaring the same name give two columns, and named finds the first.
        for (const Protocol* protocol : ProtocolRegistry::all())
            for (const ProtocolParameter& parameter : protocol->parameters) {
                SeriesColumn column;
                column.name = parameter.name;
                column.heading = parameter.field;
                column.tableHeading = parameter.name;
                column.type = SeriesColumn::Type::Whole;
                // In the aligned table only for a series with a protocol that declares it.
                column.formats = kFiles | C::Table;
                column.reading = SeriesColumn::Reading::Optional;
                column.min = parameter.min;
                column.max = parameter.max;
                // A set parameter makes valueOf and store use the point's slot; value and put are
                // left empty.
                column.parameter = &parameter;
                list.push_back(column);
            }
        return list;
    }();
    return columns;
}

// Linear search in the order of all(), first match wins; an unknown name throws std::out_of_range
// naming it.
const SeriesColumn& SeriesColumns::named(std::string_view name) {
    for (const SeriesColumn& column : all())
        if (column.name == name)
            return column;
    throw std::out_of_range("no series column " + std::string(name));
}

// One CSV field: whole values in decimal, reals through SeriesOutput::real, and text as it is,
// with no quoting added here.
std::string SeriesColumns::csvText(const SeriesValue& value) {
    if (std::holds_alternative<std::int64_t>(value))
        return std::to_string(std::get<std::int64_t>(value));
    if (std::holds_alternative<double>(value))
        return SeriesOutput::real(std::get<double>(value));
    if (std::holds_alternative<std::string>(value))
        return std::get<std::string>(value);
    // Any other alternative, the no-value, becomes an empty field.
    return {};
}

} // namespace ulvamir
