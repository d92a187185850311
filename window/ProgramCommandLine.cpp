// What the window programs' command lines share: help and version, refusals, --lang.
#include "ProgramCommandLine.h"

#include <CLI/CLI.hpp>
#include <QString>

#include "SeriesOptions.h"

// The option only stores its raw text in languageText_; takeLanguage checks that text later, and
// uses count() to tell whether --lang was given at all.
CLI::Option* ProgramCommandLine::addLanguage(CLI::App& app) {
    return app.add_option("--lang", languageText_, Language::kOptionHelp)->type_name("LANGUAGE");
}

// The parser reports --version and --help by throwing. Each becomes an answer with status 0 and a
// false result, so the caller prints output() and exits instead of going on. A SeriesOptionError
// becomes a refusal with status 2.
bool ProgramCommandLine::parseWords(CLI::App& app, int argc, const char* const* argv) {
    try {
        ulvamir::SeriesOptions::parseCommandLine(app, argc, argv);
    } catch (const CLI::CallForVersion& e) {
        output_ = std::string(e.what()) + "\n";
        status_ = 0;
        return false;
    } catch (const CLI::Success&) { // --help
        output_ = app.help();
        status_ = 0;
        return false;
    } catch (const ulvamir::SeriesOptionError& e) {
        return refuse(e.what());
    }
    return true;
}

bool ProgramCommandLine::takeLanguage(const CLI::App& app) {
    // The system's language is set first, so it stands whenever --lang is absent. This needs
    // addLanguage to have been called on the same app.
    language_ = Language::fromSystem();
    if (app.get_option("--lang")->count() == 0)
        return true;
    const QString text = QString::fromStdString(languageText_);
    const std::optional<Language::Code> given = Language::parse(text);
    if (!given)
        return refuse(Language::refusal(text).toStdString());
    language_ = *given;
    return true;
}

bool ProgramCommandLine::refuse(const std::string& message) {
    // The message and the usage hint each end in a newline, because answer() writes error() as it
    // is.
    error_ = message + "\n" + ulvamir::SeriesOptions::kUsageHint + "\n";
    status_ = 2;
    return false;
}

bool ProgramCommandLine::accept() {
    status_ = 0;
    return true;
}
