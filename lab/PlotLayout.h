// What a plot of series points draws, as plain data: curves, axes, ticks, marks and legend.
#pragma once

#include <QString>
#include <QStringList>
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "PlotChoice.h"
#include "PointStore.h"
#include "SeriesResult.h"

// One series of points as a plot draws it; name is empty when the plot shows one series.
// The points are read from their store, which `keep` holds (when set) for as long as a layout
// of them may be made or drawn, also on another thread: a store only grows, and a range
// counts the points it had when it was taken.
struct ShownSeries {
    QString name;
    ulvamir::PointStore::Range points{nullptr, 0};
    std::shared_ptr<const ulvamir::PointStore> keep;
};

// The layout of one plot: which points go on which curve, in what colour and style, where the
// axes run and where their labels sit, what is thinned out and what is drawn at an axis' edge.
// It holds no human text of its own beyond numbers and parameter names ("p = 99", the
// protocols' names): titles, captions and tooltips are written by whoever draws it, from the
// facts it gives (SeriesChart draws it with Qt Charts). Made from the points alone, it can be
// made on any thread.
//
// Curves: one per series and per combination of the values of the parameters other than x
// (the protocols' own parameters among them). Colours follow the choice's group, marker shapes
// and line styles tell apart the rest.
//
// The x axis of p is the per-bit error chance (errorChance); every label names its p. A
// value a logarithmic axis cannot show (a rate of 0, N = 0, a p that gives no errors) is drawn
// at the axis' edge as a hollow mark. A measure's axis holds every value it can take for the
// protocols shown (a rate that counts retransmissions may pass 1).
class PlotLayout {
public:
    using Measure = PlotChoice::Measure;
    using Parameter = PlotChoice::Parameter;

    // Ten colours; each curve of a plot also has a style (marker shape and line style) of its
    // own, so that curves stay apart in grey.
    static constexpr int kColourCount = 10;
    // At most kMaxCurves curves go on a plot, with at most kMaxPoints points each (past that,
    // each pixel column keeps its lowest and highest point), and error bars only while the
    // plot has at most kMaxBars points: every curve, marker and bar is a graphics item of its
    // own, and thousands would make the plot unreadable and the window slow. The table keeps
    // every point.
    static constexpr std::size_t kMaxCurves = 20;
    static constexpr std::size_t kMaxPoints = 300;
    static constexpr std::size_t kMaxBars = 600;

    struct Tick {
        double at;     // in axis coordinates
        QString label; // rich text: "5·10<sup>−3</sup><br>99"
    };
    struct Axis {
        bool log = false;
        double lo = 0, hi = 1; // in axis coordinates (log10 of the value on a log axis)
        double minStep = 0;    // of a linear axis' labels: 1 for whole numbers
        double edge = NAN;     // where values the axis cannot show are drawn, inside the range
        std::vector<Tick> ticks;
        // The axis coordinate of a value; NaN when a log axis cannot show it.
        double at(double value) const;
        // Where a value is drawn: its coordinate clamped to the range, or the edge strip.
        double drawn(double value) const;
    };
    struct XY {
        double x, y;
    };
    // A measured point as drawn. At the edge: why (x and/or y is a value the axis cannot show).
    struct Mark {
        double x, y;
        const ulvamir::PointResult* point;
        bool xOff = false, yOff = false;
    };
    struct Bar {
        double x, low, high;
    };
    // What Nres/N means on the plot: re-request episodes (at most one per block) for the
    // simulator's protocol, retransmissions (any number) for the classic ones, or both.
    enum class RateMeaning { NotRate, Episodes, Retransmissions, Mixed };

    struct Curve {
        std::size_t series = 0;           // its place in the series given
        std::vector<std::int32_t> key;    // its value of every parameter (groups order)
        QString name;                     // rich text, for the legend and tooltips
        bool starred = false;             // a classic protocol beside the simulator's
        int colour = 0, style = 0;        // ChartStyle's colour and style indices
        std::vector<XY> theory;           // the theory line, in axis coordinates
        std::vector<Mark> measured, edge; // the points, and those drawn at an edge
        std::vector<Bar> bars;            // 95% intervals (empty past kMaxBars)
    };

    // A row of the legend: a curve (its line's dash and its marker, as drawn, and its name), the
    // hollow mark of values drawn at an axis' edge, or the line that tells how many rows did
    // not fit. Whoever draws the legend writes the last two's words.
    struct LegendRow {
        enum class Kind { Curve, Edge, More };
        Kind kind = Kind::Curve;
        std::size_t curve = 0; // of a Curve row: its place in curves()
        std::size_t more = 0;  // of a More row: how many rows it stands for
    };
    // The room a legend has and how its rows measure, in the drawing's pixels.
    struct LegendSpace {
        double width = 0, height = 0;
        double wantedPoints = 9, minPoints = 8; // its font: the size asked, the least allowed
        double columnGap = 0;                   // between two columns, at wantedPoints
        // A row's height and width (sample, gap and text) at a font size.
        std::function<double(double points)> rowHeight;
        std::function<double(const LegendRow& row, double points)> rowWidth;
    };
    // Where the rows go: column by column, top to bottom, at one font size. Every row fits
    // when it can at some size from the wanted one down to the least; else, at the least size,
    // as many rows as fit and a More row for the rest.
    struct LegendFit {
        double points = 0;
        std::vector<std::vector<LegendRow>> columns;
        std::vector<double> columnWidths; // none wider than the room
        double width = 0, height = 0;     // of all the rows, gaps included
    };
    // The rows of this layout's legend: its curves in drawing order, then the edge mark's.
    std::vector<LegendRow> legendRows() const;
    static LegendFit fitLegend(const std::vector<LegendRow>& rows, const LegendSpace& space);
    // An axis title's wording and font size, for an axis `length` long. Its wordings go from
    // the whole one to the shortest; measure gives a wording's length at a font size. The
    // whole wording where it fits at the size asked; else the first shorter wording that fits
    // at some size, by half points from the size asked down to the least, at the largest such
    // size; fits is false when none fits (the shortest wording at the least size is given).
    struct TitleFit {
        std::size_t wording = 0;
        double points = 0;
        bool fits = true;
    };
    static TitleFit
    fitTitle(std::size_t wordings, double length, double wantedPoints, double minPoints,
             const std::function<double(std::size_t wording, double points)>& measure);

    // Asked now and then while a layout is made: true gives up (a newer one is wanted).
    using Stop = std::function<bool()>;

    PlotLayout() = default;
    // The layout of the series' points as the choice asks; `across` is how many x labels of
    // about the width of "5·10−5" fit side by side on the plot. When stop says so, the layout
    // is given up part made, and says so (stopped()).
    PlotLayout(const PlotChoice& choice, const std::vector<ShownSeries>& series, double across = 8,
               const Stop& stop = {});
    bool stopped() const { return stopped_; }

    const PlotChoice& choice() const { return choice_; }
    const Axis& x() const { return x_; }
    const Axis& y() const { return y_; }
    // The curves drawn, in drawing order, and how many there are in all.
    const std::vector<Curve>& curves() const { return curves_; }
    std::size_t curveCount() const { return curveCount_; }
    std::size_t pointCount() const { return pointCount_; }
    bool thinned() const { return thinned_; }
    bool barsDrawn() const { return barsDrawn_; }
    bool intervalsKnown() const { return intervalsKnown_; } // of some point drawn
    bool edgeMarks() const { return edgeMarks_; }
    double barCap() const { return barCap_; } // half the width of a bar's caps
    RateMeaning rateMeaning() const { return rateMeaning_; }
    // The parameters that take one value over every point (caption order: protocol, k, N, p,
    // h, then the protocols' own), x excepted, as rich text ("h = 3", "Возврат на N"); the
    // runs per point and first seeds, each value once, ascending.
    const std::vector<std::pair<Parameter, QString>>& fixed() const { return fixed_; }
    const std::vector<std::int64_t>& runs() const { return runs_; }
    const std::vector<std::uint32_t>& seeds() const { return seeds_; }

    // The value of a parameter at a point: p, h, k, N, the protocol's place in the registry,
    // or a protocol parameter's value (kNone when the point's protocol has no such).
    static constexpr std::int32_t kNone = INT32_MIN;
    static std::int32_t valueOf(const ulvamir::SeriesPoint& point, Parameter parameter);
    // "p = 99 (10<sup>−2</sup>)", "h = 3", "W = 4", a protocol's short name.
    static QString parameterHtml(Parameter parameter, std::int32_t value);
    // The per-bit error chance p is drawn at: the correspondence table's figure's real
    // chance, q/8; 0 when p gives no errors.
    static double errorChance(std::int32_t p);
    // "5·10<sup>−3</sup>" and the like for a number, with up to four significant digits.
    static QString numberHtml(double value);
    // "5*10^-3" as rich text with a real exponent: 5·10<sup>−3</sup>.
    static QString figureHtml(const QString& figure);
    // The indices of the items shown out of count: all when count <= most, else most of them
    // evenly spread, first and last included.
    static std::vector<std::size_t> spread(std::size_t count, std::size_t most);

private:
    PlotChoice choice_;
    Axis x_, y_;
    std::vector<Curve> curves_;
    std::size_t curveCount_ = 0, pointCount_ = 0;
    bool stopped_ = false;
    bool thinned_ = false, barsDrawn_ = false, intervalsKnown_ = false, edgeMarks_ = false;
    double barCap_ = 0;
    RateMeaning rateMeaning_ = RateMeaning::NotRate;
    std::vector<std::pair<Parameter, QString>> fixed_;
    std::vector<std::int64_t> runs_;
    std::vector<std::uint32_t> seeds_;
};
