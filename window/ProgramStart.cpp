// How each window program starts: its answer to --help, the files tried, the display, Qt's setup.
#include "ProgramStart.h"

#include <QGuiApplication>
#include <QIcon>
#include <cstdio>
#include <exception>

#include "AtomicFile.h"

namespace {

// A batch run writes nothing to standard error but its own messages: Qt's note that
// XDG_RUNTIME_DIR is not set (usual in a batch job) is left out, everything else is passed on.
QtMessageHandler previousHandler = nullptr;
// Only messages starting with one of these two prefixes are dropped. Every other message goes to
// the handler that choosePlatform saved when it installed this one.
void batchMessages(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (message.startsWith(QLatin1String("QStandardPaths: XDG_RUNTIME_DIR not set")) ||
        message.startsWith(QLatin1String("QStandardPaths: runtime directory")))
        return;
    previousHandler(type, context, message);
}

} // namespace

// Standard output is flushed here so that the answer is written before the program exits with the
// returned status.
int ProgramStart::answer(const std::string& output, const std::string& error, int status) {
    std::fputs(output.c_str(), stdout);
    std::fputs(error.c_str(), stderr);
    std::fflush(stdout);
    return status;
}

// The probes run in the order given and stop at the first one that throws; the paths after it are
// not tried.
bool ProgramStart::prepareFiles(const std::vector<std::string>& paths) const {
    ulvamir::AtomicFile::removeTemporariesOnSignals();
    for (const std::string& path : paths) {
        if (path.empty())
            continue;
        try {
            ulvamir::AtomicFile::probe(path);
        } catch (const std::exception& error) {
            tell(error.what());
            return false;
        }
    }
    return true;
}

bool ProgramStart::choosePlatform(bool batch, bool platformGiven,
                                  const char* withoutDisplay) const {
    // A platform counts as named when -platform was on the command line or QT_QPA_PLATFORM is
    // non-empty. Only when neither holds does this code choose the platform itself.
    const bool noPlatform = !platformGiven && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
    if (batch) {
        if (noPlatform)
            qputenv("QT_QPA_PLATFORM", "offscreen");
        // The handler that was in place before is kept, so that batchMessages can pass on
        // everything it does not drop.
        previousHandler = qInstallMessageHandler(batchMessages);
        return true;
    }
    // A window with no named platform is refused only when neither DISPLAY nor WAYLAND_DISPLAY is
    // set. Naming a platform, for example with -platform, skips this check.
    if (noPlatform && qEnvironmentVariableIsEmpty("DISPLAY") &&
        qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
        tell(QStringLiteral("no display to show the window on (DISPLAY is not set); %1")
                 .arg(QString::fromUtf8(withoutDisplay)));
        return false;
    }
    return true;
}

void ProgramStart::identify() const {
    QGuiApplication::setOrganizationName(QStringLiteral("Ulvamir"));
    // program_ serves as the application name, the desktop entry's name and the name of the theme
    // icon.
    QGuiApplication::setApplicationName(program_);
    QGuiApplication::setApplicationVersion(QStringLiteral(ULVAMIR_VERSION));
    QGuiApplication::setDesktopFileName(program_);
    QGuiApplication::setWindowIcon(QIcon::fromTheme(program_));
}

void ProgramStart::installLanguage(QGuiApplication& application, Language::Code language) const {
    QString problem;
    if (!Language::install(application, language, program_, &problem))
        tell(problem);
}

// Both the program's name and the message are converted with the local 8-bit encoding before
// printing.
void ProgramStart::tell(const QString& message) const {
    std::fprintf(stderr, "%s: %s\n", program_.toLocal8Bit().constData(),
                 message.toLocal8Bit().constData());
}

void ProgramStart::tell(const char* message) const {
    std::fprintf(stderr, "%s: %s\n", program_.toLocal8Bit().constData(), message);
}
