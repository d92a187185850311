// Writes series results as csv, json or an aligned table, the same bytes for every consumer.
//
// csv and json carry every real as the shortest text that reads back as the same double
// (std::to_chars and the json library's own shortest form), which does not depend on the
// process locale. The table rounds for a person and aligns its columns.
#include "SeriesOutput.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <cstdio>
#include <string>

namespace ulvamir {

namespace {

const char* const kPointColumns =
    "k,p,h,N,runs,seed,Nres_mean,Nres_sd,Nres_ci95,steps_mean,throughput_mean,Nres_theory,"
    "throughput_theory,steps_theory,q,P,bit_error_rate";
const char* const kRunColumns = "k,p,h,N,seed,Nres,Nsent,steps";

// A real with a fixed number of decimals, C locale.
std::string fixed(double value, int decimals) {
    char buffer[64];
    const auto [end, error] =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
    return error == std::errc{} ? std::string(buffer, end) : std::string("?");
}

void writeAligned(std::ostream& out, const std::vector<std::vector<std::string>>& rows) {
    std::vector<std::size_t> width;
    for (const auto& row : rows)
        for (std::size_t c = 0; c < row.size(); ++c) {
            if (width.size() <= c)
                width.push_back(0);
            width[c] = std::max(width[c], row[c].size());
        }
    for (const auto& row : rows) {
        std::string line;
        for (std::size_t c = 0; c < row.size(); ++c) {
            if (c != 0)
                line += "  ";
            line.append(width[c] - row[c].size(), ' ');
            line += row[c];
        }
        out << line << '\n';
    }
}

} // namespace

std::string SeriesOutput::real(double value) {
    char buffer[64];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return error == std::errc{} ? std::string(buffer, end) : std::string("nan");
}

void SeriesOutput::writeCsv(std::ostream& out, const std::vector<PointResult>& points) {
    std::string text = kPointColumns;
    text += '\n';
    for (const PointResult& r : points) {
        const SeriesPoint& pt = r.point;
        const auto rate = Theory::bitErrorRate(pt.p);
        text += std::to_string(pt.k) + ',' + std::to_string(pt.p) + ',' + std::to_string(pt.h) +
                ',' + std::to_string(pt.N) + ',' + std::to_string(r.runs) + ',' +
                std::to_string(r.seed) + ',' + real(r.Nres.mean) + ',' + real(r.Nres.sd) + ',' +
                real(r.Nres.ci95) + ',' + real(r.stepsMean) + ',' + real(r.throughputMean) + ',' +
                real(r.theory.Nres) + ',' + real(r.theory.throughput) + ',' + real(r.theory.steps) +
                ',' + real(r.theory.q) + ',' + real(r.theory.P) + ',' +
                (rate ? real(*rate) : std::string()) + '\n';
    }
    out << text;
}

void SeriesOutput::writePerRunCsv(std::ostream& out, const std::vector<PointResult>& points) {
    std::string text = kRunColumns;
    text += '\n';
    for (const PointResult& r : points) {
        const SeriesPoint& pt = r.point;
        const std::string head = std::to_string(pt.k) + ',' + std::to_string(pt.p) + ',' +
                                 std::to_string(pt.h) + ',' + std::to_string(pt.N) + ',';
        for (std::size_t i = 0; i < r.perRun.size(); ++i) {
            const RunCounts& c = r.perRun[i];
            text += head + std::to_string(r.seed + static_cast<std::uint32_t>(i)) + ',' +
                    std::to_string(c.Nres) + ',' + std::to_string(c.Nsent) + ',' +
                    std::to_string(c.steps) + '\n';
        }
    }
    out << text;
}

void SeriesOutput::writeJson(std::ostream& out, const SeriesPlan& plan,
                             const std::vector<PointResult>& points, bool perRun) {
    using nlohmann::ordered_json;
    ordered_json doc;
    doc["format"] = "ulvamir-series";
    doc["format_version"] = 1;
    doc["program_version"] = ULVAMIR_VERSION;
    doc["series"] = {{"k", plan.k}, {"N", plan.N},       {"p", plan.p},
                     {"h", plan.h}, {"runs", plan.runs}, {"seed", plan.seed}};
    ordered_json list = ordered_json::array();
    for (const PointResult& r : points) {
        const SeriesPoint& pt = r.point;
        ordered_json point;
        point["k"] = pt.k;
        point["p"] = pt.p;
        point["h"] = pt.h;
        point["N"] = pt.N;
        point["runs"] = r.runs;
        point["seed"] = r.seed;
        point["Nres_mean"] = r.Nres.mean;
        point["Nres_sd"] = r.Nres.sd;
        point["Nres_ci95"] = r.Nres.ci95;
        point["steps_mean"] = r.stepsMean;
        point["throughput_mean"] = r.throughputMean;
        point["Nres_theory"] = r.theory.Nres;
        point["throughput_theory"] = r.theory.throughput;
        point["steps_theory"] = r.theory.steps;
        point["q"] = r.theory.q;
        point["P"] = r.theory.P;
        const auto figure = Theory::bitErrorFigure(pt.p);
        const auto rate = Theory::bitErrorRate(pt.p);
        point["bit_error_rate"] = rate ? ordered_json(*rate) : ordered_json(nullptr);
        point["bit_error_figure"] = figure ? ordered_json(*figure) : ordered_json(nullptr);
        if (perRun) {
            ordered_json runs = ordered_json::array();
            for (std::size_t i = 0; i < r.perRun.size(); ++i) {
                const RunCounts& c = r.perRun[i];
                runs.push_back({{"seed", r.seed + static_cast<std::uint32_t>(i)},
                                {"Nres", c.Nres},
                                {"Nsent", c.Nsent},
                                {"steps", c.steps}});
            }
            point["per_run"] = std::move(runs);
        }
        list.push_back(std::move(point));
    }
    doc["points"] = std::move(list);
    out << doc.dump(2) << '\n';
}

void SeriesOutput::writeTable(std::ostream& out, const std::vector<PointResult>& points) {
    std::vector<std::vector<std::string>> rows;
    rows.push_back({"k", "p", "h", "N", "runs", "seed", "Nres mean", "sd", "+-95%", "steps mean",
                    "throughput", "Nres theory", "throughput theory", "q", "bit error"});
    for (const PointResult& r : points) {
        const SeriesPoint& pt = r.point;
        rows.push_back({std::to_string(pt.k), std::to_string(pt.p), std::to_string(pt.h),
                        std::to_string(pt.N), std::to_string(r.runs), std::to_string(r.seed),
                        fixed(r.Nres.mean, 2), fixed(r.Nres.sd, 2), fixed(r.Nres.ci95, 2),
                        fixed(r.stepsMean, 1), fixed(r.throughputMean, 4), fixed(r.theory.Nres, 2),
                        fixed(r.theory.throughput, 4), fixed(r.theory.q, 6),
                        Theory::bitErrorFigure(pt.p).value_or("-")});
    }
    writeAligned(out, rows);
}

void SeriesOutput::writePerRunTable(std::ostream& out, const std::vector<PointResult>& points) {
    std::vector<std::vector<std::string>> rows;
    rows.push_back({"k", "p", "h", "N", "seed", "Nres", "Nsent", "steps"});
    for (const PointResult& r : points) {
        const SeriesPoint& pt = r.point;
        for (std::size_t i = 0; i < r.perRun.size(); ++i) {
            const RunCounts& c = r.perRun[i];
            rows.push_back(
                {std::to_string(pt.k), std::to_string(pt.p), std::to_string(pt.h),
                 std::to_string(pt.N), std::to_string(r.seed + static_cast<std::uint32_t>(i)),
                 std::to_string(c.Nres), std::to_string(c.Nsent), std::to_string(c.steps)});
        }
    }
    writeAligned(out, rows);
}

} // namespace ulvamir
