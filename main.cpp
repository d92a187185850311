// Ульвамир: starts the application with its main window and the hidden results dialog.
#include <QCommandLineParser>
#include <QSettings>
#include <cstdio>

#include "Language.h"
#include "MainUnit.h"
#include "ProgramStart.h"
#include "SimulatorApplication.h"
#include "StopUnit.h"
#include "ViewSettings.h"

int main(int argc, char* argv[]) {
    const ProgramStart start(QStringLiteral("ulvamir"));
    // The options are read before the application starts, so that --help and a bad option
    // need no display.
    QStringList arguments;
    // The raw argv is decoded in the local 8-bit encoding, because the application object that
    // would do it does not exist yet.
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Teaching simulator of a duplex data link with automatic repeat request."));
    const QCommandLineOption helpOption(QStringLiteral("help"),
                                        QStringLiteral("Prints the options and exits."));
    parser.addOption(helpOption);
    const QCommandLineOption zoomOption(
        QStringLiteral("zoom"),
        QStringLiteral("Shows the window at PERCENT of its size: 100, 125, 150, 175 or 200 "
                       "(for this session; Ctrl+Plus, Ctrl+Minus and Ctrl+0 change it and it is "
                       "remembered)."),
        QStringLiteral("PERCENT"));
    parser.addOption(zoomOption);
    const QCommandLineOption langOption(
        QStringLiteral("lang"), QString::fromLatin1(Language::kOptionHelp) + QLatin1Char('.'),
        QStringLiteral("LANGUAGE"));
    parser.addOption(langOption);
    // Every refused option exits with code 2 after start.tell gives the reason; --help exits with
    // 0.
    if (!parser.parse(arguments)) {
        start.tell(parser.errorText());
        return 2;
    }
    if (parser.isSet(helpOption)) {
        // The help text's placeholder is replaced by the program's name before it is printed to
        // stdout.
        std::fputs(qPrintable(parser.helpText().replace(QStringLiteral("<executable_name>"),
                                                        QStringLiteral("ulvamir"))),
                   stdout);
        return 0;
    }
    if (!parser.positionalArguments().isEmpty()) {
        // The unexpected argument is cut to 40 characters in the message.
        start.tell(QStringLiteral("unexpected argument '%1'")
                       .arg(parser.positionalArguments().front().left(40)));
        return 2;
    }
    std::optional<int> zoom;
    if (parser.isSet(zoomOption)) {
        QString error;
        zoom = ViewSettings::parseZoom(parser.value(zoomOption), &error);
        if (!zoom) {
            start.tell(error);
            return 2;
        }
    }

    // The system's language is used unless --lang names one that Language::parse accepts.
    Language::Code language = Language::fromSystem();
    if (parser.isSet(langOption)) {
        const std::optional<Language::Code> given = Language::parse(parser.value(langOption));
        if (!given) {
            start.tell(Language::refusal(parser.value(langOption)));
            return 2;
        }
        language = *given;
    }

    // The application is created only after every option has been accepted.
    SimulatorApplication application(argc, argv, language);
    start.identify();

    QSettings settings;
    ViewSettings view = ViewSettings::load(settings);
    // --zoom replaces the saved zoom for this run only; it is saved only if the window later
    // reports a change.
    if (zoom)
        view.zoom = *zoom;

    TMainForm mainForm;
    TStopForm stopForm;
    mainForm.setResultsDialog(&stopForm);
    mainForm.setZoom(view.zoom);
    mainForm.setHighContrast(view.highContrast);
    // What the user changes in the window is remembered for the next session.
    QObject::connect(&mainForm, &TMainForm::viewChanged, &mainForm, [&] {
        ViewSettings changed{mainForm.zoom(), mainForm.highContrast()};
        changed.save(settings);
    });

    mainForm.show();

    return application.exec();
}
