// What a plot shows: a measure against a parameter, curves told apart by another, two scales.
#include "PlotChoice.h"

#include <QCoreApplication>

#include "ExperimentTexts.h"
#include "ProtocolRegistry.h"

#include <algorithm>

namespace {

// Checks the values in order and returns the first whose name(value) equals text exactly, or
// nullopt when none matches.
template <typename Values>
auto named(const Values& values, const QString& text)
    -> std::optional<typename Values::value_type> {
    for (const auto value : values)
        if (PlotChoice::name(value) == text)
            return value;
    return std::nullopt;
}

QString fromUtf8(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The protocol parameters of the registry, one per name.
const std::vector<const ulvamir::ProtocolParameter*>& ownParameters() {
    // Built once, on the first call. It walks the registry's protocols in order and keeps the
    // first parameter of each name. The pointers point into each protocol's own parameters vector.
    static const std::vector<const ulvamir::ProtocolParameter*> list = [] {
        std::vector<const ulvamir::ProtocolParameter*> result;
        for (const ulvamir::Protocol* protocol : ulvamir::ProtocolRegistry::all())
            for (const ulvamir::ProtocolParameter& parameter : protocol->parameters)
                if (std::none_of(result.begin(), result.end(),
                                 [&](const auto* known) { return known->name == parameter.name; }))
                    result.push_back(&parameter);
        return result;
    }();
    return list;
}

template <std::size_t count>
std::vector<PlotChoice::Parameter> withOwn(const std::array<PlotChoice::Parameter, count>& first) {
    std::vector<PlotChoice::Parameter> result(first.begin(), first.end());
    // The protocol parameter at index i gets the enum value Protocol + 1 + i. With Protocol at 4,
    // the first is 5 and the second 6. These values name no enumerator, so every switch over
    // Parameter falls through for them.
    for (std::size_t i = 0; i < ownParameters().size(); ++i)
        result.push_back(static_cast<PlotChoice::Parameter>(
            static_cast<int>(PlotChoice::Parameter::Protocol) + 1 + static_cast<int>(i)));
    return result;
}

} // namespace

const std::vector<PlotChoice::Parameter>& PlotChoice::groups() {
    // Protocol stays in groups() but is absent from axes(), since it can group curves but not be
    // an x axis.
    static const std::vector<Parameter> list = withOwn(kGroups);
    return list;
}

const std::vector<PlotChoice::Parameter>& PlotChoice::axes() {
    static const std::vector<Parameter> list = withOwn(kParameters);
    return list;
}

const ulvamir::ProtocolParameter* PlotChoice::own(Parameter parameter) {
    // Reverses the numbering in withOwn: the value 5 gives index 0. P through Protocol give a
    // negative index and values past the list give one out of range; both return nullptr.
    const int index = static_cast<int>(parameter) - static_cast<int>(Parameter::Protocol) - 1;
    return index >= 0 && static_cast<std::size_t>(index) < ownParameters().size()
               ? ownParameters()[static_cast<std::size_t>(index)]
               : nullptr;
}

// A default-constructed choice: Rate against P, no group, both scales Auto.
PlotChoice PlotChoice::ratePlot() {
    return {};
}

PlotChoice PlotChoice::throughputPlot() {
    PlotChoice choice;
    choice.measure = Measure::Throughput;
    choice.x = Parameter::H;
    return choice;
}

QString PlotChoice::name(Measure measure) {
    switch (measure) {
    case Measure::Rate:
        return QStringLiteral("rate");
    case Measure::Throughput:
        return QStringLiteral("throughput");
    case Measure::Steps:
        return QStringLiteral("steps");
    }
    // Reached only by a value cast outside the enumerators.
    return {};
}

QString PlotChoice::name(Parameter parameter) {
    switch (parameter) {
    case Parameter::P:
        return QStringLiteral("p");
    case Parameter::H:
        return QStringLiteral("h");
    case Parameter::K:
        return QStringLiteral("k");
    case Parameter::N:
        return QStringLiteral("N");
    case Parameter::Protocol:
        return QStringLiteral("protocol");
    }
    // Own parameters land here, after the switch, and are named by their protocol parameter's
    // name. Any other value gives an empty string.
    if (const ulvamir::ProtocolParameter* owned = own(parameter))
        return fromUtf8(owned->name);
    return {};
}

QString PlotChoice::symbol(Parameter parameter) {
    // An own parameter shows its field, while every other parameter uses its name.
    if (const ulvamir::ProtocolParameter* owned = own(parameter))
        return fromUtf8(owned->field);
    return name(parameter);
}

QString PlotChoice::name(Scale scale) {
    switch (scale) {
    case Scale::Auto:
        return QStringLiteral("auto");
    case Scale::Linear:
        return QStringLiteral("linear");
    case Scale::Log:
        return QStringLiteral("log");
    }
    return {};
}

std::optional<PlotChoice::Measure> PlotChoice::measureNamed(const QString& text) {
    return named(kMeasures, text);
}

std::optional<PlotChoice::Parameter> PlotChoice::parameterNamed(const QString& text) {
    // Searches groups(), so "protocol" and the own parameters' names are accepted as well.
    return named(groups(), text);
}

std::optional<PlotChoice::Scale> PlotChoice::scaleNamed(const QString& text) {
    return named(kScales, text);
}

QString PlotChoice::plotName() const {
    return name(measure) + QLatin1Char(':') + name(x);
}

std::optional<PlotChoice> PlotChoice::fromPlotName(const QString& text) {
    // Splits at the first colon. Any later colon stays in the x half, which then matches no name.
    const qsizetype colon = text.indexOf(QLatin1Char(':'));
    if (colon < 0)
        return std::nullopt;
    const auto measure = measureNamed(text.left(colon));
    // The x half is looked up in axes(), so "rate:protocol" gives nullopt. On success, group and
    // both scales keep their defaults.
    const auto x = named(axes(), text.mid(colon + 1));
    if (!measure || !x)
        return std::nullopt;
    PlotChoice choice;
    choice.measure = *measure;
    choice.x = *x;
    return choice;
}

QString PlotChoice::title(Measure measure) {
    switch (measure) {
    case Measure::Rate:
        return PlotChoice::tr("Частота переспросов Nres/N");
    case Measure::Throughput:
        return PlotChoice::tr("Относительная скорость передачи η = N/шаги");
    case Measure::Steps:
        return PlotChoice::tr("Шагов на прогон");
    }
    return {};
}

QString PlotChoice::title(Parameter parameter) {
    switch (parameter) {
    case Parameter::P:
        return PlotChoice::tr("Параметр ошибок p");
    case Parameter::H:
        return PlotChoice::tr("Ёмкость накопителя h");
    case Parameter::K:
        return PlotChoice::tr("Длина поля данных k, символов");
    case Parameter::N:
        return PlotChoice::tr("Блоков N");
    case Parameter::Protocol:
        return PlotChoice::tr("Протокол");
    }
    if (const ulvamir::ProtocolParameter* owned = own(parameter)) {
        // The form label has one trailing colon dropped, so "label:" becomes "label".
        QString label = ExperimentTexts::option(owned->label);
        return label.endsWith(QLatin1Char(':')) ? label.chopped(1) : label;
    }
    return {};
}

QString PlotChoice::title(Scale scale) {
    switch (scale) {
    case Scale::Auto:
        return PlotChoice::tr("авто");
    case Scale::Linear:
        return PlotChoice::tr("линейная");
    case Scale::Log:
        return PlotChoice::tr("логарифмическая");
    }
    return {};
}

QString PlotChoice::symbol(Measure measure) {
    switch (measure) {
    case Measure::Rate:
        return QStringLiteral("Nres/N");
    case Measure::Throughput:
        return QStringLiteral("η");
    case Measure::Steps:
        return PlotChoice::tr("шаги");
    }
    return {};
}

QString PlotChoice::fileStem() const {
    // Joins the same two names as plotName(), with '-' in place of ':'.
    return name(measure) + QLatin1Char('-') + name(x);
}
