// The windows' language: chosen from the system's languages, or given with --lang.
#include <QtTest>

#include <QProcess>

#include "Language.h"

// Registers Language::Code so it can serve as a QTest data column.
Q_DECLARE_METATYPE(Language::Code)

namespace {

// Run as a child with this argument, the test prints the language its environment chooses.
const char* const kPrintArgument = "--print-system-language";

} // namespace

class LanguageTest : public QObject {
    Q_OBJECT

private slots:
    void fromUiLanguages_data();
    void fromUiLanguages();
    void fromTheEnvironment_data();
    void fromTheEnvironment();
    void langValues_data();
    void langValues();
};

// The rows show the rule: in list order, the first language that is English or Russian wins, case
// and the separator before a region are ignored, and with neither the result is Russian.
void LanguageTest::fromUiLanguages_data() {
    QTest::addColumn<QStringList>("languages");
    QTest::addColumn<Language::Code>("expected");
    const auto row = [](const char* name, QStringList languages, Language::Code expected) {
        QTest::newRow(name) << languages << expected;
    };
    using Code = Language::Code;
    row("none", {}, Code::Russian);
    row("C locale", {"C"}, Code::Russian);
    row("English of the US", {"en-US", "en"}, Code::English);
    row("Russian", {"ru-RU", "ru"}, Code::Russian);
    row("underscore form", {"en_GB"}, Code::English);
    row("upper case", {"EN-us"}, Code::English);
    row("neither", {"de-DE", "fr"}, Code::Russian);
    row("first of the two wins: English", {"de", "en-GB", "ru"}, Code::English);
    row("first of the two wins: Russian", {"uk", "ru-UA", "en"}, Code::Russian);
    // A language whose code merely begins with "en" or "ru" is neither.
    row("look-alike codes", {"eng", "rue"}, Code::Russian);
}

void LanguageTest::fromUiLanguages() {
    QFETCH(QStringList, languages);
    QFETCH(Language::Code, expected);
    QCOMPARE(Language::fromUiLanguages(languages), expected);
}

void LanguageTest::fromTheEnvironment_data() {
    QTest::addColumn<QStringList>("environment");
    QTest::addColumn<QString>("expected");
    QTest::newRow("LANG English") << QStringList{"LANG=en_US.UTF-8"} << "en";
    QTest::newRow("LANG Russian") << QStringList{"LANG=ru_RU.UTF-8"} << "ru";
    QTest::newRow("LANGUAGE Russian before LANG English")
        << QStringList{"LANG=en_US.UTF-8", "LANGUAGE=ru"} << "ru";
    QTest::newRow("LANGUAGE list, German first")
        << QStringList{"LANG=de_DE.UTF-8", "LANGUAGE=de:en"} << "en";
    QTest::newRow("LC_ALL C") << QStringList{"LC_ALL=C"} << "ru";
    QTest::newRow("LC_ALL over LANG")
        << QStringList{"LANG=ru_RU.UTF-8", "LC_ALL=en_GB.UTF-8"} << "en";
    QTest::newRow("German only") << QStringList{"LANG=de_DE.UTF-8"} << "ru";
    QTest::newRow("nothing set") << QStringList{} << "ru";
}

void LanguageTest::fromTheEnvironment() {
    QFETCH(QStringList, environment);
    QFETCH(QString, expected);
    // A child process of its own, so that Qt reads the system's locale from this environment.
    QProcessEnvironment variables;
    variables.insert(QStringLiteral("PATH"), qEnvironmentVariable("PATH"));
    for (const QString& variable : environment)
        variables.insert(variable.section(QLatin1Char('='), 0, 0),
                         variable.section(QLatin1Char('='), 1));
    QProcess child;
    child.setProcessEnvironment(variables);
    // The child is this same binary; main sees the print argument and answers before any test
    // runs.
    child.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(kPrintArgument)});
    QVERIFY(child.waitForFinished(10000));
    QCOMPARE(child.exitCode(), 0);
    // Trimmed to drop the newline that puts adds.
    QCOMPARE(QString::fromLatin1(child.readAllStandardOutput()).trimmed(), expected);
}

// Only the exact lower-case codes "ru" and "en" are accepted.
void LanguageTest::langValues_data() {
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("ru") << "ru" << true;
    QTest::newRow("en") << "en" << true;
    QTest::newRow("upper case") << "EN" << false;
    QTest::newRow("region") << "en_US" << false;
    QTest::newRow("other") << "de" << false;
    QTest::newRow("empty") << "" << false;
}

void LanguageTest::langValues() {
    QFETCH(QString, value);
    QFETCH(bool, accepted);
    const std::optional<Language::Code> code = Language::parse(value);
    QCOMPARE(code.has_value(), accepted);
    if (code)
        QCOMPARE(Language::name(*code), value);
    // A refusal text is made for every value, accepted or not; only its start and the quoted value
    // are checked.
    const QString refusal = Language::refusal(value);
    QVERIFY(refusal.startsWith(QStringLiteral("--lang")));
    QVERIFY(refusal.contains(QLatin1Char('\'') + value + QLatin1Char('\'')));
}

int main(int argc, char** argv) {
    // Child mode prints the language chosen from its environment and exits with no application
    // object and no tests.
    if (argc == 2 && qstrcmp(argv[1], kPrintArgument) == 0) {
        std::puts(qPrintable(Language::name(Language::fromSystem())));
        return 0;
    }
    // A QCoreApplication is enough, as these tests open no windows.
    QCoreApplication application(argc, argv);
    LanguageTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "LanguageTest.moc"
