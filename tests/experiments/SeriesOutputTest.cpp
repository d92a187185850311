// Series output read back: csv and json give back the very numbers of the results.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <CLI/CLI.hpp>
#include <cstdlib>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "ProtocolRegistry.h"
#include "SeriesOptions.h"
#include "SeriesOutput.h"
#include "SeriesRunner.h"

namespace ulvamir {
namespace {

// Splits text on the separator with std::getline. getline drops a trailing empty field, so one is
// added back when the text ends with the separator. For example, "a,b," gives "a", "b" and ""
// rather than just "a" and "b". Because of this, output ending in '\n' always yields one more part
// than it has lines.
std::vector<std::string> split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(text);
    while (std::getline(in, part, separator))
        parts.push_back(part);
    if (!text.empty() && text.back() == separator)
        parts.emplace_back();
    return parts;
}

// Parses the whole cell as a double with strtod. Leftover characters fail the test through a
// non-fatal EXPECT, so the parsed prefix is still returned and the loop checking the other cells
// goes on.
double real(const std::string& text) {
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    EXPECT_EQ(*end, '\0') << text;
    return value;
}

// The series is run once, in SetUpTestSuite, and kept in static members that every test here only
// reads. The grid is 2 k × 3 p × 1 h × 2 N, which gives 12 points of 4 runs each.
class SeriesOutputTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        spec_.k = {5, 50};
        spec_.p = {99, 1000, 99999};
        spec_.h = {3};
        spec_.N = {0, 700};
        spec_.runs = 4;
        spec_.seed = 9;
        // Runs on two workers. The runner tests show the results do not depend on the pool size.
        points_ = SeriesRunner::run(spec_, 2);
    }
    static SeriesPlan spec_;
    static std::vector<PointResult> points_;
};
// Static data members declared in the class need this definition outside it.
SeriesPlan SeriesOutputTest::spec_;
std::vector<PointResult> SeriesOutputTest::points_;

TEST_F(SeriesOutputTest, CsvReadsBackToTheSameNumbers) {
    std::ostringstream out;
    SeriesOutput::writeCsv(out, points_);
    const std::vector<std::string> lines = split(out.str(), '\n');
    // With 12 points, 14 parts are expected.
    ASSERT_EQ(lines.size(), points_.size() + 2); // header, rows, the empty rest after '\n'
    EXPECT_EQ(lines.back(), "");
    // rfind with position 0 only tries a match at the start, so this is a starts-with test.
    // Further columns may follow the thirteen named here.
    EXPECT_EQ(lines[0].rfind("k,p,h,N,runs,seed,Nres_mean,Nres_sd,Nres_ci95,steps_mean,"
                             "throughput_mean,Nres_theory,throughput_theory",
                             0),
              0u);
    // The header's field count sets how many fields every row must have.
    const std::vector<std::string> header = split(lines[0], ',');
    // Set once some point has runs that differ. Without it, the interval checks could pass by
    // comparing zeros with zeros.
    bool spread = false;
    for (std::size_t i = 0; i < points_.size(); ++i) {
        const PointResult& r = points_[i];
        const std::vector<std::string> f = split(lines[i + 1], ',');
        ASSERT_EQ(f.size(), header.size());
        EXPECT_EQ(std::stoi(f[0]), r.point.k);
        EXPECT_EQ(std::stoi(f[1]), r.point.p);
        EXPECT_EQ(std::stoi(f[2]), r.point.h);
        EXPECT_EQ(std::stoi(f[3]), r.point.N);
        // runs and seed are read with the wider stoll and stoul, to match the types they are
        // compared with.
        EXPECT_EQ(std::stoll(f[4]), r.runs);
        EXPECT_EQ(std::stoul(f[5]), r.seed);
        // Bit-exact: the text is the shortest that reads back as the same double.
        EXPECT_EQ(real(f[6]), r.Nres.mean);
        EXPECT_EQ(real(f[7]), r.Nres.sd);
        EXPECT_EQ(real(f[8]), r.Nres.ci95);
        EXPECT_EQ(real(f[9]), r.stepsMean);
        EXPECT_EQ(real(f[10]), r.throughputMean);
        EXPECT_EQ(real(f[11]), r.theory.Nres);
        EXPECT_EQ(real(f[12]), r.theory.throughput);
        // The intervals of throughput and steps, after the protocol.
        ASSERT_EQ(header[18], "throughput_ci95");
        ASSERT_EQ(header[19], "steps_ci95");
        EXPECT_EQ(real(f[18]), r.throughputCi95);
        EXPECT_EQ(real(f[19]), r.stepsCi95);
        spread = spread || (r.throughputCi95 > 0 && r.stepsCi95 > 0);
    }
    // Fails if every point's runs gave identical values, since then the interval columns would not
    // really be tested.
    EXPECT_TRUE(spread) << "no point's runs differ: the intervals are not tested";
}

// Expects one line per run of every point, in point order and then run order: a header, 12 × 4 =
// 48 rows, and the empty part after the last '\n'.
TEST_F(SeriesOutputTest, PerRunCsvHasOneRowPerRun) {
    std::ostringstream out;
    SeriesOutput::writePerRunCsv(out, points_);
    const std::vector<std::string> lines = split(out.str(), '\n');
    // totalRuns is compared as a signed 64-bit count, hence the cast.
    ASSERT_EQ(static_cast<std::int64_t>(lines.size()), spec_.totalRuns() + 2);
    EXPECT_EQ(lines[0], "k,p,h,N,seed,Nres,Nsent,steps,protocol");
    // A single line cursor runs across all points. The inner loop's increment advances it together
    // with the run index.
    std::size_t line = 1;
    for (const PointResult& r : points_)
        for (std::size_t i = 0; i < r.perRun.size(); ++i, ++line) {
            const std::vector<std::string> f = split(lines[line], ',');
            ASSERT_EQ(f.size(), 9u);
            // The default plan's protocol is written as "blocking".
            EXPECT_EQ(f[8], "blocking");
            EXPECT_EQ(std::stoi(f[3]), r.point.N);
            // Run i of every point uses the same seed, seedOfRun(i). With seed 9 these are 9, 10,
            // 11 and 12, whatever the point.
            EXPECT_EQ(std::stoul(f[4]), spec_.seedOfRun(static_cast<std::int64_t>(i)));
            EXPECT_EQ(std::stoi(f[5]), r.perRun[i].Nres);
            EXPECT_EQ(std::stoi(f[6]), r.perRun[i].Nsent);
            EXPECT_EQ(std::stoll(f[7]), r.perRun[i].steps);
        }
}

// Writes the document without and then with per-run detail, parses it back, and compares each
// number exactly with the results in memory.
TEST_F(SeriesOutputTest, JsonReadsBackToTheSameNumbers) {
    for (const bool perRun : {false, true}) {
        std::ostringstream out;
        SeriesOutput::writeJson(out, spec_, points_, perRun);
        const nlohmann::json doc = nlohmann::json::parse(out.str());
        EXPECT_EQ(doc["format"], "ulvamir-series");
        EXPECT_EQ(doc["format_version"], 1);
        // The series block echoes the plan's lists and settings, not values derived from the
        // points.
        EXPECT_EQ(doc["series"]["p"].get<std::vector<int>>(), (std::vector<int>{99, 1000, 99999}));
        EXPECT_EQ(doc["series"]["runs"], 4);
        EXPECT_EQ(doc["series"]["seed"], 9);
        ASSERT_EQ(doc["points"].size(), points_.size());
        for (std::size_t i = 0; i < points_.size(); ++i) {
            const PointResult& r = points_[i];
            const nlohmann::json& p = doc["points"][i];
            EXPECT_EQ(p["k"], r.point.k);
            EXPECT_EQ(p["N"], r.point.N);
            EXPECT_EQ(p["Nres_mean"].get<double>(), r.Nres.mean);
            EXPECT_EQ(p["Nres_sd"].get<double>(), r.Nres.sd);
            EXPECT_EQ(p["Nres_ci95"].get<double>(), r.Nres.ci95);
            EXPECT_EQ(p["steps_mean"].get<double>(), r.stepsMean);
            EXPECT_EQ(p["throughput_mean"].get<double>(), r.throughputMean);
            EXPECT_EQ(p["Nres_theory"].get<double>(), r.theory.Nres);
            EXPECT_EQ(p["throughput_theory"].get<double>(), r.theory.throughput);
            EXPECT_EQ(p["throughput_ci95"].get<double>(), r.throughputCi95);
            EXPECT_EQ(p["steps_ci95"].get<double>(), r.stepsCi95);
            // The per_run array appears only when it was asked for.
            EXPECT_EQ(p.contains("per_run"), perRun);
            if (perRun) {
                ASSERT_EQ(p["per_run"].size(), r.perRun.size());
                // Run 3's seed is the plan seed plus 3, that is 9 + 3 = 12.
                EXPECT_EQ(p["per_run"][3]["seed"], 12);
                EXPECT_EQ(p["per_run"][3]["Nres"], r.perRun[3].Nres);
                EXPECT_EQ(p["per_run"][3]["steps"], r.perRun[3].steps);
            }
        }
        // An offered p carries its bit-error figure, another p none.
        EXPECT_EQ(doc["points"][0]["bit_error_figure"], "10^-2");
        EXPECT_TRUE(doc["points"][2]["bit_error_figure"].is_null());
    }
}

// Every line of the table, header included, must have the same length, which holds when each
// column is padded to one width.
TEST_F(SeriesOutputTest, TableAlignsEveryColumn) {
    std::ostringstream out;
    SeriesOutput::writeTable(out, points_);
    const std::vector<std::string> lines = split(out.str(), '\n');
    ASSERT_EQ(lines.size(), points_.size() + 2);
    // Starts after the header and stops before the empty part that follows the last '\n'.
    for (std::size_t i = 1; i + 1 < lines.size(); ++i)
        EXPECT_EQ(lines[i].size(), lines[0].size()) << lines[i];
}

TEST(SeriesOutputTableTest, AProtocolParameterHasAColumnOnlyWhenTheSeriesHasItsProtocol) {
    // A series with the windowed protocol shows each point's window (empty for a protocol
    // without one); a series without it keeps the table's columns as they were.
    const Protocol& windowed = *ProtocolRegistry::find("windowed-go-back-n");
    SeriesPlan plan;
    plan.p = {99};
    plan.N = {50};
    plan.runs = 2;
    // The window list gives the windowed protocol one point per value. The standard protocol has
    // no such parameter and gets one point, shown with "-" in the window column.
    plan.parameterLists["window"] = {1, 3};
    struct Case {
        std::vector<const Protocol*> protocols;
        // An empty list means the table must end with the protocol column, as it does without a
        // windowed protocol.
        std::vector<std::string> windows; // the last cell of each row; none: no column
    };
    const Case cases[] = {
        {{&ProtocolRegistry::standard()}, {}},
        {{&windowed}, {"1", "3"}},
        {{&ProtocolRegistry::standard(), &windowed}, {"-", "1", "3"}},
    };
    for (const Case& c : cases) {
        plan.protocols = c.protocols;
        const std::vector<PointResult> points = SeriesRunner::run(plan, 1);
        // The table written from a finished vector and the one streamed point by point through
        // add() must agree in shape.
        for (const bool inMemory : {true, false}) {
            std::ostringstream out;
            if (inMemory) {
                SeriesOutput::writeTable(out, points);
            } else {
                // This writer sends each piece of text to the callback, which appends it to out.
                // out is read only after finish().
                SeriesOutput writer(SeriesOutput::Format::Table, false, plan,
                                    [&out](std::string_view text) { out << text; });
                for (const PointResult& r : points)
                    writer.add(r);
                writer.finish();
            }
            const std::vector<std::string> lines = split(out.str(), '\n');
            ASSERT_EQ(lines.size(), points.size() + 2);
            // Takes the text after the last space. This relies on cells holding no spaces and on
            // columns being padded on the left.
            const auto lastCell = [](const std::string& line) {
                return line.substr(line.find_last_of(' ') + 1);
            };
            if (c.windows.empty()) {
                EXPECT_EQ(lastCell(lines[0]), "protocol");
                continue;
            }
            EXPECT_EQ(lastCell(lines[0]), "window");
            for (std::size_t i = 0; i < c.windows.size(); ++i)
                EXPECT_EQ(lastCell(lines[i + 1]), c.windows[i]) << lines[i + 1];
        }
    }
}

// Builds the JSON in pieces and checks the exact bytes. Reparsing with ordered_json keeps the keys
// in the order they were written, which plain json would sort, and dump(2) plus a newline must
// reproduce the output exactly.
TEST_F(SeriesOutputTest, JsonWrittenPointByPointIsTheLibrarysDumpOfTheDocument) {
    // The document is written in pieces; its bytes are those of one dump with an indent of
    // 2, whatever the points and lists, also with no points at all.
    SeriesPlan longLists = spec_;
    // A p list of 3000 values checks how a long array in the series block is laid out.
    longLists.p.clear();
    for (std::int32_t p = 0; p < 3000; ++p)
        longLists.p.push_back(p);
    for (const bool perRun : {false, true})
        for (const std::size_t count : {std::size_t(0), std::size_t(1), points_.size()}) {
            SCOPED_TRACE(std::to_string(count) + (perRun ? " points per run" : " points"));
            // The iterator offset needs a signed type, hence the cast of the count.
            const std::vector<PointResult> some(points_.begin(),
                                                points_.begin() + static_cast<long>(count));
            // Both plans are written with points from spec_. The writer is only asked to produce
            // well-formed JSON, not a match between the plan and the points.
            for (const SeriesPlan& plan : {spec_, longLists}) {
                std::ostringstream out;
                SeriesOutput::writeJson(out, plan, some, perRun);
                EXPECT_EQ(out.str(), nlohmann::ordered_json::parse(out.str()).dump(2) + "\n");
            }
        }
}

// A table of 20000 rows, whose text must exceed kTableMemory. Only the last row has a wide sd, so
// the rows already written out must still be padded to its width.
TEST(SeriesOutputTable, ATableLargerThanItsMemoryIsAlignedToItsWidestRow) {
    // More rows than the writer keeps in memory, the widest values last, so the first rows
    // must be aligned after they went to the temporary file.
    std::vector<PointResult> points;
    for (int i = 0; i < 20000; ++i) {
        PointResult r;
        r.index = i;
        // The fields go k, p, h, N, so p takes the row number.
        r.point = SeriesPoint{5, i, 3, 100};
        r.runs = 1;
        r.seed = 1;
        r.Nres.mean = i;
        // 1234567.0 prints as "1234567.00", ten characters, which sets the sd column's width.
        // Every other row has "0.50".
        r.Nres.sd = i == 19999 ? 1234567.0 : 0.5;
        points.push_back(r);
    }
    std::ostringstream out;
    SeriesOutput::writeTable(out, points);
    const std::string text = out.str();
    // Makes sure the output really is larger than the writer's memory, so the spill path is the
    // one tested.
    ASSERT_GT(text.size(), SeriesOutput::kTableMemory);
    const std::vector<std::string> lines = split(text, '\n');
    ASSERT_EQ(lines.size(), points.size() + 2);
    // The column ends where its header "sd" ends, so every row's sd value must end at this index
    // too.
    const std::size_t sdEnd = lines[0].find(" sd") + 3; // the column ends with its header
    for (std::size_t i = 1; i + 1 < lines.size(); ++i) {
        ASSERT_EQ(lines[i].size(), lines[0].size()) << i;
        // The parts are the header, 20000 rows and a trailing empty part, 20002 in all, so the
        // last row is i = 20000, where i + 2 equals the size.
        const std::string sd = i + 2 == lines.size() ? "1234567.00" : "0.50";
        ASSERT_EQ(lines[i].substr(0, sdEnd).substr(sdEnd - sd.size()), sd) << i;
        // The character before the value must be padding, so the value never runs into the
        // previous column.
        ASSERT_EQ(lines[i].substr(0, sdEnd - sd.size()).back(), ' ') << i;
    }
    // The header "sd" is padded with 8 spaces to the ten-character width of "1234567.00".
    EXPECT_EQ(lines[0].substr(sdEnd - 10, 10), std::string(8, ' ') + "sd");
}

struct ListCase {
    const char* text;
    std::vector<std::int32_t> values;
};

// Accepted list forms: one value; a:b inclusive; a:b:step, which stops at or below b (1:10:4 gives
// 1, 5, 9); and comma lists, which keep order and duplicates. Spaces around items are ignored, a
// step past the end leaves only the start, and a range ending at the int32 maximum ends there.
TEST(SeriesOptions, ListsOfValuesAndRanges) {
    for (const ListCase& c :
         {ListCase{"5", {5}}, ListCase{"1:4", {1, 2, 3, 4}}, ListCase{"0:10:5", {0, 5, 10}},
          ListCase{"1:10:4", {1, 5, 9}}, ListCase{"7,3,7", {7, 3, 7}},
          ListCase{" 5 , 6:6 ", {5, 6}}, ListCase{"3:3:100", {3}},
          ListCase{"2147483646:2147483647", {2147483646, 2147483647}}}) {
        // The arguments are the option name for error reports, the text, and the inclusive bounds
        // 0 and 2147483647.
        EXPECT_EQ(SeriesOptions::parseList("--N", c.text, 0, 2147483647), c.values) << c.text;
    }
}

// The limits of the options of a point's parameters are those of the run itself: the values
// at the limits start a run, the ones just outside are refused by both.
TEST(SeriesOptions, TheLimitsOfThePointsParametersAreTheRunsOwn) {
    int lists = 0;
    for (const SeriesOption& option : SeriesOptions::table()) {
        if (option.kind != SeriesOption::Kind::List)
            continue;
        // Counts only the list options that are not a protocol's own parameter.
        lists += option.parameter ? 0 : 1;
        const std::string name(option.name);
        // Tries each bound and one step outside it. The values are 64-bit, so min - 1 and max + 1
        // cannot overflow for int32 limits.
        for (const std::int64_t value : {option.min - 1, option.min, option.max, option.max + 1}) {
            const bool inside = value >= option.min && value <= option.max;
            SeriesOptions options;
            // The lambda is called at once and reports whether set() refused the text. A refusal
            // must name this option.
            EXPECT_EQ(!inside,
                      [&] {
                          try {
                              options.set(option, std::to_string(value));
                              return false;
                          } catch (const SeriesOptionError& e) {
                              EXPECT_EQ(e.problem().option, name);
                              return true;
                          }
                      }())
                << name << " " << value;
            // Values outside int32 cannot be put into a plan list and are skipped too.
            if (option.parameter || value < std::numeric_limits<std::int32_t>::min() ||
                value > std::numeric_limits<std::int32_t>::max())
                continue; // a protocol's own parameter: its run is checked with the protocol
            SeriesPlan plan;
            // option.list is a pointer to a member of SeriesPlan, which selects the list this
            // option fills, and it is set to just this value.
            plan.*option.list = {static_cast<std::int32_t>(value)};
            EXPECT_EQ(inside,
                      [&] {
                          try {
                              // parameters() throws for values the run itself refuses. The
                              // option's limits and the run's must therefore coincide exactly.
                              plan.point(0).parameters();
                              return true;
                          } catch (const std::exception&) {
                              return false;
                          }
                      }())
                << name << " " << value;
        }
    }
    EXPECT_GE(lists, 4) << "k, N, p and h at least";
}

// The texts of a plan give the same plan back; no texts give the command's defaults; a
// refused text names its option and leaves the series as it was.
TEST(SeriesOptions, TextsOfAPlanGiveThePlanBack) {
    SeriesPlan plan;
    plan.protocols = {ProtocolRegistry::find("go-back-n"), &ProtocolRegistry::standard()};
    plan.k = {5, 50};
    plan.N = {0, 10};
    plan.p = {99, 1000, 40000};
    plan.h = {1, 9};
    plan.runs = 3;
    // The largest 32-bit seed, to check it survives the round trip through text.
    plan.seed = 4294967295u;
    // Turns the plan and a job count of 3 into option texts and rebuilds options from them.
    const SeriesOptions back = SeriesOptions::fromTexts(SeriesOptions::texts(plan, 3));
    EXPECT_EQ(SeriesOptions::texts(back.plan, back.jobs), SeriesOptions::texts(plan, 3));
    EXPECT_EQ(back.plan.protocols, plan.protocols);
    EXPECT_EQ(back.plan.p, plan.p);
    EXPECT_EQ(back.plan.seed, plan.seed);
    EXPECT_EQ(back.jobs, 3u);

    SeriesOptions command;
    CLI::App app;
    command.addTo(app);
    const char* argv[] = {"ulvamir-series"};
    // argc 1 passes only the program name, so every option keeps its default.
    SeriesOptions::parseCommandLine(app, 1, argv);
    // Called after parsing, before the plan is read.
    command.finish();
    EXPECT_EQ(SeriesOptions::texts(SeriesOptions::fromTexts({}).plan),
              SeriesOptions::texts(command.plan));
    EXPECT_EQ(SeriesOptions::texts(command.plan), SeriesOptions::texts(SeriesPlan{}));

    // Each bad text below is applied to these options in turn. Every refusal must leave the plan
    // and job count as they were.
    SeriesOptions options = SeriesOptions::fromTexts(SeriesOptions::texts(plan, 3));
    // Refused in turn: a non-number, an unknown protocol name, one past the 32-bit seed range,
    // zero jobs, and a range with no end.
    for (const auto& [name, text] :
         std::vector<std::pair<std::string, std::string>>{{"--k", "5,x"},
                                                          {"--protocol", "go-back-n,pigeon"},
                                                          {"--seed", "4294967296"},
                                                          {"--jobs", "0"},
                                                          {"--h", "1:"}}) {
        try {
            options.set(*SeriesOptions::find(name), text);
            ADD_FAILURE() << name << " " << text << " was taken";
        } catch (const SeriesOptionError& e) {
            EXPECT_EQ(e.problem().option, name);
        }
        EXPECT_EQ(SeriesOptions::texts(options.plan, options.jobs), SeriesOptions::texts(plan, 3))
            << name;
    }
    // Even with default lists, a million runs per point exceeds the allowed total once there is
    // more than one point.
    EXPECT_THROW(SeriesOptions::fromTexts({{"--runs", "1000000"}}), SeriesOptionError)
        << "a million runs of every offered p";
}

TEST(SeriesOptions, CheckAppliesTheCommandsRules) {
    SeriesPlan plan;
    // The default plan passes; k = 4 and h = 0 are each refused.
    EXPECT_NO_THROW(SeriesOptions::check(plan));
    plan.k = {4};
    EXPECT_THROW(SeriesOptions::check(plan), SeriesOptionError);
    plan = SeriesPlan{};
    plan.h = {0};
    EXPECT_THROW(SeriesOptions::check(plan), SeriesOptionError);
    plan = SeriesPlan{};
    // 100001 runs at 10 points is 1000010, just over the 1000000 allowed, and the message must
    // spell out that product.
    plan.runs = 100001; // ten points by default
    try {
        SeriesOptions::check(plan);
        ADD_FAILURE() << "a series of 1000010 runs was accepted";
    } catch (const SeriesOptionError& e) {
        EXPECT_STREQ(e.what(), "--runs: the series would have 10 points x 100001 runs = 1000010 "
                               "runs, more than the 1000000 allowed");
    }
}

// Grids whose point count passes 2^63 or 2^64 (the list sizes are factors of the count) are
// refused with their true size, also when it is 2^64 plus a small number; a grid of exactly
// the allowed total runs is not.
TEST(SeriesOptions, HugeGridsAreRefusedWithTheirTrueSize) {
    struct Case {
        std::size_t protocols, k, p, h, N;
        std::int64_t runs;
        // Counts are held as text because they can exceed any 64-bit integer.
        const char* points; // 0: accepted
        const char* total;
    };
    // For example, 65536^4 = 2^64 and 65536^3 × 32768 = 2^63. The third case is 2^64 + 107. The
    // fourth is 17 × 6229 × 10529 × 120811 × 136949 = 2^64 + 67 points, times 3 runs. The last is
    // exactly 1000000 runs and must pass.
    const Case cases[] = {
        {1, 65536, 65536, 65536, 65536, 1, "18446744073709551616", "18446744073709551616"},
        {1, 65536, 65536, 65536, 32768, 1, "9223372036854775808", "9223372036854775808"},
        {1, 9717, 22709, 102929, 812179, 1, "18446744073709551723", "18446744073709551723"},
        {17, 6229, 10529, 120811, 136949, 3, "18446744073709551683", "55340232221128655049"},
        {1, 1, 1, 1000, 1000, 1000000, "1000000", "1000000000000"},
        {1, 1, 1, 1000, 1000, 1, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SeriesPlan plan;
        // Lists are filled with repeated values; duplicates still count as points, so only the
        // sizes matter.
        plan.protocols.assign(c.protocols, &ProtocolRegistry::standard());
        plan.k.assign(c.k, 5);
        plan.p.assign(c.p, 99);
        plan.h.assign(c.h, 3);
        plan.N.assign(c.N, 10);
        plan.runs = c.runs;
        SCOPED_TRACE(plan.pointCountText());
        if (c.points == nullptr) {
            EXPECT_NO_THROW(SeriesOptions::check(plan));
            continue;
        }
        try {
            SeriesOptions::check(plan);
            ADD_FAILURE() << "accepted";
        } catch (const SeriesOptionError& e) {
            EXPECT_EQ(e.problem().points, c.points);
            EXPECT_EQ(e.problem().total, c.total);
            // The word "run" is singular when runs is 1.
            EXPECT_EQ(std::string(e.what()), std::string("--runs: the series would have ") +
                                                 c.points + " points x " + std::to_string(c.runs) +
                                                 (c.runs == 1 ? " run = " : " runs = ") + c.total +
                                                 " runs, more than the 1000000 allowed");
        }
    }
}

// Several protocols: points go protocol by protocol, every format names each point's protocol
// in its last column or its own key, and a classic protocol's runs carry retransmissions.
TEST(SeriesOutputProtocols, EveryFormatNamesThePointsProtocol) {
    // 2 protocols × 2 p × 1 N, with the default single k and h, gives 4 points. They are ordered
    // protocol first.
    SeriesPlan plan;
    plan.protocols = {&ProtocolRegistry::standard(), ProtocolRegistry::find("go-back-n")};
    plan.p = {99, 999};
    plan.N = {500};
    plan.runs = 2;
    const std::vector<PointResult> points = SeriesRunner::run(plan, 2);
    ASSERT_EQ(points.size(), 4u);
    const std::vector<std::string> ids{"blocking", "blocking", "go-back-n", "go-back-n"};

    std::ostringstream csv, perRun, table, json;
    SeriesOutput::writeCsv(csv, points);
    SeriesOutput::writePerRunCsv(perRun, points);
    SeriesOutput::writeTable(table, points);
    SeriesOutput::writeJson(json, plan, points, true);
    const std::vector<std::string> rows = split(csv.str(), '\n');
    const std::vector<std::string> runRows = split(perRun.str(), '\n');
    const std::vector<std::string> tableRows = split(table.str(), '\n');
    // The protocol follows the theory; the intervals added since come after it.
    EXPECT_NE(rows[0].find(",bit_error_rate,protocol,throughput_ci95,steps_ci95"),
              std::string::npos);
    EXPECT_TRUE(tableRows[0].ends_with("  protocol"));
    const nlohmann::json doc = nlohmann::json::parse(json.str());
    EXPECT_EQ(doc["series"]["protocol"], (nlohmann::json{"blocking", "go-back-n"}));
    for (std::size_t i = 0; i < points.size(); ++i) {
        // Field 17 of each CSV row holds the protocol.
        EXPECT_EQ(split(rows[i + 1], ',')[17], ids[i]) << rows[i + 1];
        EXPECT_TRUE(tableRows[i + 1].ends_with("  " + ids[i])) << tableRows[i + 1];
        for (std::size_t run = 0; run < 2; ++run)
            EXPECT_TRUE(runRows[1 + 2 * i + run].ends_with("," + ids[i]));
        const nlohmann::json& point = doc["points"][i];
        EXPECT_EQ(point["protocol"], ids[i]);
        // go-back-n's per-run entries give the same count under "retransmissions" instead of
        // "Nres", and never under both keys.
        const char* repeats = i < 2 ? "Nres" : "retransmissions";
        EXPECT_EQ(point["per_run"][0][repeats], points[i].perRun[0].Nres);
        EXPECT_FALSE(point["per_run"][0].contains(i < 2 ? "retransmissions" : "Nres"));
    }
    // The classic protocol's row carries its own theory and counts.
    const TheoryValues goBack = ProtocolRegistry::find("go-back-n")->theory(5, 99, 3, 500);
    EXPECT_EQ(points[2].theory.steps, goBack.steps);
    // Nsent equals the point's N of 500.
    EXPECT_EQ(points[2].perRun[0].Nsent, 500);
}

} // namespace
} // namespace ulvamir
