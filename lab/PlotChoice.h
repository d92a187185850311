// What a plot shows: a measure against a parameter, curves told apart by another, two scales.
#pragma once

#include <QCoreApplication>

#include <QString>
#include <array>
#include <optional>
#include <vector>

namespace ulvamir {
struct ProtocolParameter;
}

// The names are those of the command line and of saved setups ("rate:p", "log"); the titles
// are what the window shows.
struct PlotChoice {
    enum class Measure { Rate, Throughput, Steps };
    // Protocol only groups curves; the x axis takes the four numeric parameters.
    enum class Parameter { P, H, K, N, Protocol };
    enum class Scale { Auto, Linear, Log };

    static constexpr std::array<Measure, 3> kMeasures{Measure::Rate, Measure::Throughput,
                                                      Measure::Steps};
    static constexpr std::array<Parameter, 4> kParameters{Parameter::P, Parameter::H, Parameter::K,
                                                          Parameter::N};
    static constexpr std::array<Parameter, 5> kGroups{Parameter::P, Parameter::H, Parameter::K,
                                                      Parameter::N, Parameter::Protocol};
    static constexpr std::array<Scale, 3> kScales{Scale::Auto, Scale::Linear, Scale::Log};
    // The protocols' own parameters (one per name, in the registry's order) are parameters
    // too, numbered on after Protocol: groups() is kGroups and them, axes() kParameters and
    // them; own() gives the protocol parameter one stands for (nullptr for the others).
    static const std::vector<Parameter>& groups();
    static const std::vector<Parameter>& axes();
    static const ulvamir::ProtocolParameter* own(Parameter parameter);

    Measure measure = Measure::Rate;
    Parameter x = Parameter::P;
    // The parameter whose values the curves' colours follow; none: the first of p, h, k, N
    // (x excepted) that takes several values. Every other parameter that varies splits the
    // curves too, told apart by marker shape and line style; each protocol has its own.
    std::optional<Parameter> group;
    // Auto: logarithmic where the values span more than a decade, else linear.
    Scale xScale = Scale::Auto;
    Scale yScale = Scale::Auto;

    friend bool operator==(const PlotChoice&, const PlotChoice&) = default;

    // The two plots the window starts with: re-requests against p, throughput against h.
    static PlotChoice ratePlot();
    static PlotChoice throughputPlot();

    // "rate", "throughput", "steps"; "p", "h", "k", "N", "protocol", a protocol parameter's
    // option name ("window"); "auto", "linear", "log".
    static QString name(Measure measure);
    static QString name(Parameter parameter);
    static QString name(Scale scale);
    static std::optional<Measure> measureNamed(const QString& name);
    static std::optional<Parameter> parameterNamed(const QString& name);
    static std::optional<Scale> scaleNamed(const QString& name);

    // "rate:p" and back; nothing when either half is not a name above or x is "protocol".
    QString plotName() const;
    static std::optional<PlotChoice> fromPlotName(const QString& text);

    // The window's words: "Частота переспросов Nres/N", "Ёмкость накопителя h", ... (a
    // protocol parameter's: its form label without the colon).
    static QString title(Measure measure);
    static QString title(Parameter parameter);
    static QString title(Scale scale);
    // A parameter's symbol in legends and captions: "p", "h", "k", "N", "W".
    static QString symbol(Parameter parameter);
    // The measure's symbol in formulas and tooltips: "Nres/N", "η", "шаги".
    static QString symbol(Measure measure);
    // A short file name for the plot: "rate-p".
    QString fileStem() const;

    Q_DECLARE_TR_FUNCTIONS(PlotChoice)
};
