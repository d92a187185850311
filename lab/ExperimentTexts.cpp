// The texts of the Qt-free libraries (protocols, series options, columns) in the window's language.
#include "ExperimentTexts.h"

#include <QCoreApplication>
#include <string>

namespace {

QString translated(const char* context, std::string_view text) {
    const std::string source(text);
    return QCoreApplication::translate(context, source.c_str());
}

} // namespace

QString ExperimentTexts::protocol(std::string_view text) {
    return translated("Protocol", text);
}

QString ExperimentTexts::option(std::string_view text) {
    return translated("SeriesOptions", text);
}

QString ExperimentTexts::column(std::string_view text) {
    return translated("SeriesColumns", text);
}
