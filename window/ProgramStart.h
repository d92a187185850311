// How each window program starts: its answer to --help, the files tried, the display, Qt's setup.
#pragma once

#include <QString>
#include <string>
#include <vector>

#include "Language.h"

class QGuiApplication;

// A program checks its command line before anything of Qt starts, so that --help, --version
// and a refused option need no display; then it takes these steps in this order. The
// program's name ("ulvamir-lab") is its application's, its icon's and its desktop entry's
// name, and the prefix of every message it writes on standard error.
class ProgramStart {
public:
    explicit ProgramStart(QString program) : program_(std::move(program)) {}

    // Prints a command line's answer (help, version or refusal) on standard output and
    // standard error and returns its exit status.
    static int answer(const std::string& output, const std::string& error, int status);

    // Arms the removal of a write's temporary file on a signal that ends the program, then
    // tries every path given (empty ones are skipped) for writing, so that a path that cannot
    // be written ends the program at once rather than after a long run. False, with the
    // reason on standard error, at the first that fails.
    bool prepareFiles(const std::vector<std::string>& paths) const;

    // A batch run (no window) needs no display: it works offscreen unless a platform was
    // named (-platform or QT_QPA_PLATFORM), and leaves Qt's note about XDG_RUNTIME_DIR out of
    // standard error. A window needs a display: without one this is false, told on standard
    // error, the message ending with withoutDisplay (how to run without one).
    bool choosePlatform(bool batch, bool platformGiven, const char* withoutDisplay) const;

    // The application's organisation, name, version, desktop entry and icon, once the
    // application object exists.
    void identify() const;
    // The windows' language, with Qt's own dialogs and the numbers shown to match; a missing
    // catalogue is told on standard error (the windows then stay Russian).
    void installLanguage(QGuiApplication& application, Language::Code language) const;

    // "program: message" on standard error.
    void tell(const QString& message) const;
    void tell(const char* message) const;

private:
    QString program_;
};
