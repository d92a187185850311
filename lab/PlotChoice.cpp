// What a plot shows: a measure against a parameter, curves told apart by another, two scales.
#include "PlotChoice.h"

#include <QCoreApplication>

namespace {

template <typename Value, std::size_t count>
std::optional<Value> named(const std::array<Value, count>& values, const QString& text) {
    for (const Value value : values)
        if (PlotChoice::name(value) == text)
            return value;
    return std::nullopt;
}

QString tr(const char* text) {
    return QCoreApplication::translate("PlotChoice", text);
}

} // namespace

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
    return {};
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
    return named(kGroups, text);
}

std::optional<PlotChoice::Scale> PlotChoice::scaleNamed(const QString& text) {
    return named(kScales, text);
}

QString PlotChoice::plotName() const {
    return name(measure) + QLatin1Char(':') + name(x);
}

std::optional<PlotChoice> PlotChoice::fromPlotName(const QString& text) {
    const qsizetype colon = text.indexOf(QLatin1Char(':'));
    if (colon < 0)
        return std::nullopt;
    const auto measure = measureNamed(text.left(colon));
    const auto x = named(kParameters, text.mid(colon + 1));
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
        return tr("Частота переспросов Nres/N");
    case Measure::Throughput:
        return tr("Относительная скорость передачи η = N/шаги");
    case Measure::Steps:
        return tr("Шагов на прогон");
    }
    return {};
}

QString PlotChoice::title(Parameter parameter) {
    switch (parameter) {
    case Parameter::P:
        return tr("Параметр ошибок p");
    case Parameter::H:
        return tr("Ёмкость накопителя h");
    case Parameter::K:
        return tr("Длина поля данных k, символов");
    case Parameter::N:
        return tr("Блоков N");
    case Parameter::Protocol:
        return tr("Протокол");
    }
    return {};
}

QString PlotChoice::title(Scale scale) {
    switch (scale) {
    case Scale::Auto:
        return tr("авто");
    case Scale::Linear:
        return tr("линейная");
    case Scale::Log:
        return tr("логарифмическая");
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
        return tr("шаги");
    }
    return {};
}

QString PlotChoice::fileStem() const {
    return name(measure) + QLatin1Char('-') + name(x);
}
