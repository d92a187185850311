// A series' csv read back: the same csv out again, and the first problem of a foreign file.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "ProtocolRegistry.h"
#include "SeriesCsv.h"
#include "SeriesOutput.h"
#include "SeriesRunner.h"
#include "TextFields.h"

namespace ulvamir {
namespace {

// Checks that SeriesCsv reads back what SeriesOutput writes. A series is run once and cached by
// seriesCsv. It is written, read and written again, and the bytes are compared, including variants
// with a byte order mark, CRLF line ends, moved and extra columns, semicolons with decimal commas,
// and an older column set. Reading the same text from a file into a PointStore must give the same
// points, and foreign files must raise SeriesCsvError. The last test builds broken texts from the
// cached header and first row and checks how each error message begins.
std::string csvOf(const std::vector<PointResult>& points) {
    std::ostringstream out;
    SeriesOutput::writeCsv(out, points);
    return out.str();
}

std::vector<PointResult> readText(const std::string& text) {
    std::istringstream in(text);
    return SeriesCsv::read(in);
}

// The csv text without the named columns, keeping the header and the rows that hold `having`
// (every row when empty).
std::string withoutColumns(const std::string& text, const std::vector<std::string>& names,
                           const std::string& having) {
    const std::vector<std::string> lines = TextFields::split(text, '\n');
    const std::vector<std::string> header = TextFields::split(lines[0], ',');
    std::string out;
    // The last piece is skipped, because it is what follows the csv's final newline.
    for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
        if (i != 0 && !having.empty() && lines[i].find(having) == std::string::npos)
            continue;
        const std::vector<std::string> cells = TextFields::split(lines[i], ',');
        std::string line;
        // Cells are matched to the header by position, so a row is assumed to have no more cells
        // than the header.
        for (std::size_t c = 0; c < cells.size(); ++c)
            if (std::find(names.begin(), names.end(), header[c]) == names.end())
                line += (line.empty() ? "" : ",") + cells[c];
        out += line + '\n';
    }
    return out;
}

const std::string& seriesCsv() {
    // The function-local static is built once, so all three tests share one series run. The plan
    // has 2 protocols × 3 p × 2 h × 2 N = 24 points.
    static const std::string text = [] {
        SeriesPlan plan;
        plan.protocols = {&ProtocolRegistry::standard(), ProtocolRegistry::find("go-back-n")};
        plan.p = {99, 999, 40000};
        plan.h = {1, 3};
        plan.N = {0, 500};
        plan.runs = 3;
        plan.seed = 7;
        return csvOf(SeriesRunner::run(plan, 2));
    }();
    return text;
}

TEST(SeriesCsvTest, ReadBackWritesTheSameBytes) {
    const std::string& text = seriesCsv();
    const std::vector<PointResult> points = readText(text);
    // Index 12 is the first go-back-n point, because the twelve points of the first protocol come
    // first.
    ASSERT_EQ(points.size(), 24u);
    EXPECT_EQ(points[12].point.protocol->id, "go-back-n");
    EXPECT_EQ(points[5].index, 5);
    EXPECT_EQ(csvOf(points), text);

    // Windows line ends, a byte order mark, and the columns in another order with one more:
    // the same points.
    std::istringstream lines(text);
    // Each line's first field is moved to its end, and the header gains a "note" column while rows
    // gain an empty cell. For example, "k,p,..." becomes "p,...,k,note\r\n" after the byte order
    // mark.
    std::string line, moved = "\xEF\xBB\xBF";
    bool header = true;
    while (std::getline(lines, line)) {
        const auto comma = line.find(',');
        moved += line.substr(comma + 1) + ',' + line.substr(0, comma) + ',' +
                 (header ? "note" : "") + "\r\n";
        header = false;
    }
    EXPECT_EQ(csvOf(readText(moved)), text);

    // The same file saved by a spreadsheet in a Russian locale: ';' between fields and decimal
    // commas. It reads to the same points.
    std::string spreadsheet = text;
    // Every ',' becomes ';' and every '.' becomes ','. The test relies on no field containing ';'.
    for (char& c : spreadsheet)
        c = c == ',' ? ';' : c == '.' ? ',' : c;
    EXPECT_EQ(csvOf(readText(spreadsheet)), text);

    // A file of an earlier version, without the protocol and the intervals of steps and
    // throughput: the simulator's protocol, and points that have no such intervals, written
    // back as empty cells, which read back the same.
    const std::string older =
        withoutColumns(text, {"protocol", "throughput_ci95", "steps_ci95"}, ",blocking,");
    const std::vector<PointResult> olderPoints = readText(older);
    ASSERT_EQ(olderPoints.size(), 12u);
    for (const PointResult& r : olderPoints) {
        EXPECT_EQ(r.point.protocol, &ProtocolRegistry::standard());
        EXPECT_TRUE(std::isnan(r.throughputCi95) && std::isnan(r.stepsCi95));
    }
    // This keeps the same twelve rows with all columns, so it can be compared with what the older
    // file writes back.
    const std::string blocking = withoutColumns(text, {}, ",blocking,");
    const std::string rewritten = csvOf(olderPoints);
    // The interval columns are dropped from both sides, because the rewrite leaves them empty
    // while the original has values.
    EXPECT_EQ(withoutColumns(rewritten, {"throughput_ci95", "steps_ci95"}, ""),
              withoutColumns(blocking, {"throughput_ci95", "steps_ci95"}, ""));
    const std::vector<std::string> names =
        TextFields::split(TextFields::split(rewritten, '\n')[0], ',');
    const std::vector<std::string> cells =
        TextFields::split(TextFields::split(rewritten, '\n')[1], ',');
    // In the first data row of the rewrite, both interval columns exist and hold empty cells.
    for (const char* interval : {"throughput_ci95", "steps_ci95"}) {
        const auto at = std::find(names.begin(), names.end(), interval);
        ASSERT_NE(at, names.end()) << interval;
        EXPECT_EQ(cells[static_cast<std::size_t>(at - names.begin())], "") << interval;
    }
    // Empty interval cells must read back as NaN and be written as empty cells again.
    EXPECT_EQ(csvOf(readText(rewritten)), rewritten);
}

TEST(SeriesCsvTest, AFileReadIntoAStoreHoldsTheSamePoints) {
    // The store is made for as many points as the file can hold; its points are those read
    // the usual way, and a foreign file is refused the same way.
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() /
        ("ulvamir-csv-store-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
         "-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string good = (dir / "good.csv").string();
    const std::string bad = (dir / "bad.csv").string();
    // Binary mode avoids newline translation, so the file holds exactly the bytes of seriesCsv.
    std::ofstream(good, std::ios::binary) << seriesCsv();
    std::ofstream(bad, std::ios::binary) << "k,p\n5,99\n";
    const std::shared_ptr<PointStore> store = SeriesCsv::readFileIntoStore(good);
    const std::vector<PointResult> want = readText(seriesCsv());
    ASSERT_EQ(store->size(), want.size());
    // The store may reserve more room than the points it holds, but never less.
    EXPECT_GE(store->capacity(), want.size());
    const PointStore::Range all = store->points();
    EXPECT_EQ(csvOf(std::vector<PointResult>(all.begin(), all.end())), seriesCsv());
    try {
        SeriesCsv::readFileIntoStore(bad);
        ADD_FAILURE() << "a file without the columns was read";
    } catch (const SeriesCsvError& error) {
        EXPECT_EQ(error.problem().kind, CsvProblem::Kind::MissingColumn);
    }
    // A file that does not exist is reported with the same exception type.
    EXPECT_THROW(SeriesCsv::readFileIntoStore((dir / "none.csv").string()), SeriesCsvError);
    std::filesystem::remove_all(dir);
}

TEST(SeriesCsvTest, TheFirstProblemIsNamed) {
    const std::string& good = seriesCsv();
    // head keeps its newline, and row is the first data row with its newline.
    const std::string head = good.substr(0, good.find('\n') + 1);
    const std::string row =
        good.substr(head.size(), good.find('\n', head.size()) + 1 - head.size());
    const auto replaced = [&](const std::string& from, const std::string& to) {
        std::string text = row;
        text.replace(text.find(from), from.size(), to);
        return head + row + text;
    };
    struct Case {
        const char* name;
        std::string text;
        std::string message;
    };
    // The header is split without its newline, so the last column name does not carry a '\n'.
    const std::string columns =
        std::to_string(TextFields::split(head.substr(0, head.size() - 1), ',').size());
    const std::vector<Case> cases{
        {"empty", "", "the file is empty"},
        {"not a csv", "%PDF-1.4\n", "no column k in the header"},
        {"a per-run csv", "k,p,h,N,seed,Nres,Nsent,steps\n5,99,3,3000,1,10,3000,3040\n",
         "no column runs in the header"},
        {"a column twice", "k,k\n", "column k is in the header twice"},
        {"header only", head, "the file has a header and no point"},
        {"a short line", head + "5,99,3\n", "line 2: 3 fields where the header has " + columns},
        {"k not a number", head + "x" + row.substr(1), "line 2: k \"x\" is not a number"},
        {"k outside", replaced("5,", "4,"), "line 3: k 4 is outside 5..50"},
        {"runs 0", head + row.substr(0, row.find(",7,") - 1) + "0" + row.substr(row.find(",7,")),
         "line 2: runs 0 is outside 1..1000000"},
        {"a mean that is no number", replaced(",7,", ",7,nan"), "line 3: Nres_mean \"nan"},
        {"a foreign protocol", replaced(",blocking,", ",carrier-pigeon,"),
         "line 3: protocol \"carrier-pigeon\" is not known"},
        {"an empty protocol", replaced(",blocking,", ",,"), "line 3: protocol \"\" is not known"},
        {"an interval that is no number", replaced(",blocking,", ",blocking,x"),
         "line 3: throughput_ci95 \"x"},
        {"a negative interval", replaced(",blocking,", ",blocking,-1"),
         "line 3: throughput_ci95 -"},
    };
    // Each case must throw SeriesCsvError. Any other exception escapes the loop and fails the
    // test.
    for (const Case& c : cases) {
        try {
            readText(c.text);
            ADD_FAILURE() << c.name << ": read";
        } catch (const SeriesCsvError& e) {
            // rfind at position 0 tests for a prefix, so each case lists only how the message
            // begins.
            EXPECT_EQ(std::string(e.what()).rfind(c.message, 0), 0u) << c.name << ": " << e.what();
        }
    }
}

} // namespace
} // namespace ulvamir
