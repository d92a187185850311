// What the window programs' command lines share: help and version, refusals, --lang.
#pragma once

#include <string>

#include "Language.h"

namespace CLI {
class App;
class Option;
} // namespace CLI

// A program's command line derives from this: it adds its options to a CLI::App made by
// describe(), parses with parseWords() and refuses with refuse(); parse() then returns true
// when the program should go on, or false when it should exit with status() after printing
// output() on standard output and error() on standard error (help, version, or a refusal
// naming the option).
class ProgramCommandLine {
public:
    int status() const { return status_; }
    const std::string& output() const { return output_; }
    const std::string& error() const { return error_; }
    // The windows' language: --lang, else the system's choice (Language::fromSystem()).
    Language::Code language() const { return language_; }

protected:
    // Adds --lang to app.
    CLI::Option* addLanguage(CLI::App& app);
    // Parses argv with the series options' own parser, so that every program refuses in the
    // same words; false, with the answer set, for --help, --version or a refusal.
    bool parseWords(CLI::App& app, int argc, const char* const* argv);
    // Takes --lang when given, else the system's language; false, refused, for a bad value.
    bool takeLanguage(const CLI::App& app);
    // Sets the refusal (the message and a hint to --help, status 2); returns false.
    bool refuse(const std::string& message);
    // Status 0, nothing printed: the program goes on.
    bool accept();

private:
    int status_ = 0;
    std::string output_, error_;
    std::string languageText_;
    Language::Code language_ = Language::Code::Russian;
};
