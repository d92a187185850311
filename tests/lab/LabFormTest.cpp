// The lab's series form: texts to the runner's parameters, refusals at the field in Russian,
// the command line filling the form, remembered values, Enter and the window's plurals.
#include <QtTest>

#include <QAbstractFileIconProvider>
#include <QAbstractItemView>
#include <QComboBox>
#include <QFileSystemModel>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <thread>

#include "LabCommandLine.h"
#include "LabTestMain.h"
#include "LabWindow.h"
#include "Language.h"
#include "LocaleFileModel.h"
#include "ProtocolRegistry.h"
#include "QtTranslations.h"
#include "ResultsModel.h"
#include "SeriesForm.h"
#include "Theory.h"

using ulvamir::SeriesPlan;
using Values = QList<int>;

namespace {

// The seven always-present series fields whose screen positions and refusal marks are checked; the
// losses and protocol fields are left out of it.
const char* const kFields[] = {"--k", "--N", "--p", "--h", "--runs", "--seed", "--jobs"};

// Ticks exactly the protocols whose ids are listed.
void tickProtocols(SeriesForm& form, const QStringList& ids) {
    for (int i = 0; i < form.protocolList()->count(); ++i) {
        QListWidgetItem* item = form.protocolList()->item(i);
        item->setCheckState(ids.contains(item->data(Qt::UserRole).toString()) ? Qt::Checked
                                                                              : Qt::Unchecked);
    }
}

// Ticks exactly the offered values listed in ticks ("99,999").
void tick(SeriesForm& form, const QString& ticks) {
    // SkipEmptyParts makes an empty string give an empty list, so tick(form, QString()) unticks
    // every offered value.
    const QStringList wanted = ticks.split(QLatin1Char(','), Qt::SkipEmptyParts);
    for (int i = 0; i < form.offeredList()->count(); ++i) {
        QListWidgetItem* item = form.offeredList()->item(i);
        item->setCheckState(wanted.contains(item->data(Qt::UserRole).toString()) ? Qt::Checked
                                                                                 : Qt::Unchecked);
    }
}

// Converts the plan's std::int32_t lists into the Values type of the test columns, so QTEST and
// QCOMPARE can compare them.
Values values(const std::vector<std::int32_t>& list) {
    return Values(list.begin(), list.end());
}

// Joins the UserRole values of the ticked offered items in list order, e.g. "199,4999", matching
// the text form that tick takes.
QString ticked(SeriesForm& form) {
    QStringList texts;
    for (int i = 0; i < form.offeredList()->count(); ++i)
        if (form.offeredList()->item(i)->checkState() == Qt::Checked)
            texts << form.offeredList()->item(i)->data(Qt::UserRole).toString();
    return texts.join(QLatin1Char(','));
}

// Finds a field's error label by object name: "--k" loses its two leading dashes and gives
// "kError"; null when no such label exists.
QLabel* errorLabel(SeriesForm& form, const std::string& option) {
    return form.findChild<QLabel*>(QString::fromStdString(option.substr(2)) +
                                   QStringLiteral("Error"));
}

} // namespace

class LabFormTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void fieldsGiveTheSeries_data();
    void fieldsGiveTheSeries();
    void refusedTextsAreMarkedAtTheirField_data();
    void refusedTextsAreMarkedAtTheirField();
    void backwardLossesNeedTheBlockingProtocol();
    void commandLineFillsTheForm_data();
    void commandLineFillsTheForm();
    void lastValuesAreRemembered();
    void pluralsFollowTheNumber_data();
    void pluralsFollowTheNumber();
    void longHeadingsAreOnTwoLines();
    void windowSwitchesToEnglish();
    void enterStartsOnlyAValidSeries();
    void qtStandardTextsAreRussian();
    void fileListFollowsTheLanguage();
    void protocolsAreChosenRememberedAndRefused();

private:
    QTemporaryDir settings_;
};

void LabFormTest::initTestCase() {
    QVERIFY(settings_.isValid());
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings_.path());
    QCoreApplication::setOrganizationName(QStringLiteral("Ulvamir"));
    QCoreApplication::setApplicationName(QStringLiteral("ulvamir-lab-test"));
}

void LabFormTest::init() {
    QSettings().clear();
}

void LabFormTest::fieldsGiveTheSeries_data() {
    QTest::addColumn<QString>("k");
    QTest::addColumn<QString>("N");
    QTest::addColumn<QString>("ticks");
    QTest::addColumn<QString>("free");
    QTest::addColumn<QString>("h");
    QTest::addColumn<QString>("runs");
    QTest::addColumn<QString>("seed");
    QTest::addColumn<QString>("jobs");
    QTest::addColumn<Values>("wantK");
    QTest::addColumn<Values>("wantN");
    QTest::addColumn<Values>("wantP");
    QTest::addColumn<Values>("wantH");
    QTest::addColumn<qint64>("wantRuns");
    QTest::addColumn<quint32>("wantSeed");
    QTest::addColumn<uint>("wantJobs"); // 0: one per core

    // The form's first ticks are expected to equal the default p list of SeriesPlan.
    const SeriesPlan defaults;
    QTest::newRow("as the form opens: the defaults of ulvamir-series")
        << "5"
        << "3000"
        << "99,199,499,999,1999,4999,9999,19999,49999,99999"
        << ""
        << "3"
        << "10"
        << "1"
        << "" << Values{5} << Values{3000} << values(defaults.p) << Values{3} << qint64(10)
        << quint32(1) << 0u;
    // N "0:2000:1000" gives 0, 1000, 2000; p takes the ticked 99 and 9999 first, then the free
    // "150, 1:3" as 150, 1, 2, 3; h "1:9:4" gives 1, 5, 9; the seed is the largest 32-bit value.
    QTest::newRow("lists, ranges, spaces, free values after the ticked ones, limits")
        << "5, 50"
        << "0:2000:1000"
        << "99,9999"
        << "150, 1:3"
        << "1:9:4"
        << "2"
        << "4294967295"
        << "3" << Values{5, 50} << Values{0, 1000, 2000} << Values{99, 9999, 150, 1, 2, 3}
        << Values{1, 5, 9} << qint64(2) << quint32(4294967295u) << 3u;
    // No ticks, so p comes only from the free text; p = 0 and h = 10000000 sit at the bottom and
    // top of their allowed ranges.
    QTest::newRow("free values only, p = 0 and the largest h")
        << "50"
        << "1"
        << ""
        << "0,2147483647"
        << "10000000"
        << "1"
        << "0"
        << "1" << Values{50} << Values{1} << Values{0, 2147483647} << Values{10000000} << qint64(1)
        << quint32(0) << 1u;
}

void LabFormTest::fieldsGiveTheSeries() {
    QFETCH(QString, k);
    QFETCH(QString, N);
    QFETCH(QString, ticks);
    QFETCH(QString, free);
    QFETCH(QString, h);
    QFETCH(QString, runs);
    QFETCH(QString, seed);
    QFETCH(QString, jobs);
    LabWindow window;
    SeriesForm& form = *window.form();
    form.field("--k")->setText(k);
    form.field("--N")->setText(N);
    tick(form, ticks);
    form.field("--p")->setText(free);
    form.field("--h")->setText(h);
    form.field("--runs")->setText(runs);
    form.field("--seed")->setText(seed);
    form.field("--jobs")->setText(jobs);

    // On a refusal, the message for the empty option and the p field's message are printed to show
    // why.
    QVERIFY2(form.isValid(), qPrintable(form.message("") + form.message("--p")));
    QVERIFY(window.startButton()->isEnabled());
    for (const char* option : kFields)
        QVERIFY2(form.message(option).isEmpty(), option);
    const auto options = *form.options();
    QTEST(values(options.plan.k), "wantK");
    QTEST(values(options.plan.N), "wantN");
    QTEST(values(options.plan.p), "wantP");
    QTEST(values(options.plan.h), "wantH");
    QTEST(qint64(options.plan.runs), "wantRuns");
    QTEST(quint32(options.plan.seed), "wantSeed");
    QFETCH(uint, wantJobs);
    // An empty jobs text means one thread per core; hardware_concurrency may return 0, so at least
    // 1 is expected.
    QCOMPARE(options.jobs, wantJobs ? wantJobs : std::max(1u, std::thread::hardware_concurrency()));
}

void LabFormTest::refusedTextsAreMarkedAtTheirField_data() {
    QTest::addColumn<QString>("option"); // the field edited; "--p" is the free values field
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("noTicks"); // untick every offered p first
    QTest::addColumn<QString>("message");

    // Each row edits one field; noTicks defaults to false, so the offered p ticks stay as the form
    // opens.
    const auto row = [](const char* name, const char* option, const char* text, const char* message,
                        bool noTicks = false) {
        QTest::newRow(name) << option << QString::fromUtf8(text) << noTicks
                            << QString::fromUtf8(message);
    };
    row("k below 5", "--k", "4", "k: 4 — вне пределов 5..50");
    row("k above 50 in a list", "--k", "5,51", "k: 51 — вне пределов 5..50");
    row("k not a number", "--k", "пять", "k: «пять» — не целое число");
    row("k empty", "--k", "", "k: значение не задано");
    row("k range end not a number", "--k", "5:a", "k: «a» — не целое число");
    row("N negative", "--N", "-1", "N: -1 — вне пределов 0..2147483647");
    row("N above the int range", "--N", "2147483648", "N: 2147483648 — вне пределов 0..2147483647");
    row("N empty item", "--N", "1,,2", "N: пустой элемент в списке «1,,2»");
    row("N not a range", "--N", "1:2:3:4", "N: «1:2:3:4» — не число и не диапазон a:b или a:b:шаг");
    row("free p not a number", "--p", "x", "p: «x» — не целое число");
    // With every offered p unticked as well, an empty free field leaves the series without any p.
    row("no p at all", "--p", "", "p: не выбрано ни одного значения", true);
    row("h range ends below its start", "--h", "5:1",
        "h: диапазон 5:1 кончается ниже своего начала");
    row("h range step 0", "--h", "1:5:0",
        "h: у диапазона 1:5:0 шаг 0, а шаг должен быть положительным");
    row("h above 10000000", "--h", "10000001", "h: 10000001 — вне пределов 1..10000000");
    row("h 0", "--h", "0", "h: 0 — вне пределов 1..10000000");
    row("runs 0", "--runs", "0", "Прогонов на точку: 0 — вне пределов 1..1000000");
    row("runs a list", "--runs", "1,2", "Прогонов на точку: «1,2» — не целое число");
    row("seed above 2^32 - 1", "--seed", "4294967296",
        "Первое зерно: 4294967296 — вне пределов 0..4294967295");
    row("jobs 0", "--jobs", "0", "Потоков: 0 — вне пределов 1..1024");
    // A scenario is worded as the protocols window words it (one shared wording).
    row("losses attempt 0", "--losses", "3:0",
        "Потери: «3:0» — попытки считаются с 1 (1 — первая отправка)");
    // The smallest N of the default form is 3000, so a run has blocks 0 to 2999 and block 3000
    // does not exist; the first item 2:1 is accepted.
    row("losses beyond the smallest N", "--losses", "2:1, 3000:1",
        "Потери: «3000:1» — блока нет: в прогоне блоки от 0 до 2999");
    row("losses not an item", "--losses", "3-1",
        "Потери: «3-1» — не пункт сценария: пишите БЛОК:ПОПЫТКА, например 3:1 (буква A или B "
        "впереди — направление)");
    // Each field is fine alone; the whole series is too large.
    row("more than a million runs", "--runs", "200000",
        "Прогонов на точку: в серии было бы 10 точек × 200000 прогонов = 2000000 прогонов, "
        "больше допустимых 1000000");
}

// A scenario's B -> A items hit only the blocking protocol's runs: without it among the ticked
// protocols the series is refused at the scenario's field, naming the first such item; ticking
// it makes the same scenario fine.
void LabFormTest::backwardLossesNeedTheBlockingProtocol() {
    LabWindow window;
    SeriesForm& form = *window.form();
    // Neither ticked protocol is the blocking one, so the first B item, B3:1, is named while B5:2
    // is not.
    tickProtocols(form, {QStringLiteral("go-back-n"), QStringLiteral("selective-repeat")});
    form.field("--losses")->setText(QStringLiteral("2:1, B3:1, B5:2"));
    QVERIFY(!form.isValid());
    QCOMPARE(form.message("--losses"),
             QStringLiteral("Потери: «B3:1» — от B к A передаёт только блокирующий протокол: "
                            "выберите его или уберите пункт"));
    // The same scenario text becomes valid once "blocking" is among the ticked protocols.
    tickProtocols(form, {QStringLiteral("blocking"), QStringLiteral("go-back-n")});
    QVERIFY2(form.isValid(), qPrintable(form.message("--losses") + form.message("")));
    tickProtocols(form, {QStringLiteral("go-back-n")});
    // Items without a direction letter are accepted with a non-blocking protocol alone.
    form.field("--losses")->setText(QStringLiteral("2:1, 5:2"));
    QVERIFY2(form.isValid(), qPrintable(form.message("--losses") + form.message("")));
}

void LabFormTest::refusedTextsAreMarkedAtTheirField() {
    QFETCH(QString, option);
    QFETCH(QString, text);
    QFETCH(bool, noTicks);
    QFETCH(QString, message);
    const std::string name = option.toStdString();
    LabWindow window;
    SeriesForm& form = *window.form();
    QLineEdit* edit = form.field(name);
    // Keeps the form's opening text so the field can be put right at the end.
    const QString before = edit->text();
    QVERIFY(form.isValid());

    // Where every field is, as laid out on screen.
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Flushes posted layout requests first, so the positions read reflect the layout after the
    // latest change, mapped into window coordinates.
    const auto places = [&] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        std::vector<QPoint> at;
        for (const char* option : kFields)
            at.push_back(form.field(option)->mapTo(&window, QPoint()));
        return at;
    };
    const std::vector<QPoint> before_places = places();

    // Unticks every offered p, so the empty free text in that row leaves no p at all.
    if (noTicks)
        tick(form, QString());
    edit->setText(text);
    // The message takes its reserved line: no field moves (a short message).
    if (message.size() < 40)
        QCOMPARE(places(), before_places);
    QVERIFY(!form.isValid());
    QVERIFY(!form.options());
    QVERIFY(!window.startButton()->isEnabled());
    // start() returns false and starts nothing while the form is refused.
    QVERIFY(!window.start());
    QVERIFY(!window.running());
    QCOMPARE(form.message(name), message);
    QLabel* label = errorLabel(form, name);
    QVERIFY(label);
    QCOMPARE(label->text(), message);
    QVERIFY(label->isVisible());
    QCOMPARE(edit->toolTip(), message);
    // The field carries a dynamic "refused" property while its text is refused.
    QVERIFY(edit->property("refused").toBool());
    for (const char* other : kFields) {
        // std::string compares by content with the option's C string, so only the edited field is
        // skipped; for the losses row all seven fields must be unmarked.
        if (other != name) {
            QVERIFY2(form.message(other).isEmpty(), other);
            QVERIFY2(!form.field(other)->property("refused").toBool(), other);
        }
    }
    QVERIFY(form.message("").isEmpty());
    // Nothing else was touched: the other texts are as they were.
    QCOMPARE(form.field("--k")->text(), name == "--k" ? text : QStringLiteral("5"));

    // Put right, the mark goes and Start comes back.
    edit->setText(before);
    // Ticks 99 back so p is not empty once the free field is restored.
    if (noTicks)
        tick(form, QStringLiteral("99"));
    QVERIFY(form.isValid());
    QVERIFY(window.startButton()->isEnabled());
    QVERIFY(form.message(name).isEmpty());
    QVERIFY(label->text().isEmpty());
    // With the message gone every field is back at its first position.
    QCOMPARE(places(), before_places);
    QVERIFY(edit->toolTip().isEmpty());
    QVERIFY(!edit->property("refused").toBool());
}

void LabFormTest::commandLineFillsTheForm_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("ticks");
    QTest::addColumn<QString>("free");
    QTest::addColumn<QString>("h");

    // "--run" sets no series option, so the form takes the default ticks, an empty free field and
    // h "3".
    QTest::newRow("no series options: the defaults")
        << QStringList{"--run"} << "99,199,499,999,1999,4999,9999,19999,49999,99999"
        << ""
        << "3";
    // p values from the command line that are offered become ticks in the list's order; h keeps
    // the text "1:3" rather than the expanded values.
    QTest::newRow("offered values in their order become ticks")
        << QStringList{"--k", "5,7", "--p", "99,999", "--h", "1:3", "--runs", "4", "--seed", "9"}
        << "99,999"
        << ""
        << "1:3";
    // A p list with another order and a range is kept verbatim in the free field with nothing
    // ticked; N is given but only its plan value is compared.
    QTest::newRow("any other list keeps its text, order and ranges")
        << QStringList{"--p", "999,99,100:300:100", "--N", "500"} << ""
        << "999,99,100:300:100"
        << "3";
}

void LabFormTest::commandLineFillsTheForm() {
    QFETCH(QStringList, arguments);
    std::vector<std::string> texts{"ulvamir-lab"};
    for (const QString& argument : arguments)
        texts.push_back(argument.toStdString());
    std::vector<const char*> argv;
    for (const std::string& text : texts)
        argv.push_back(text.c_str());
    LabCommandLine commandLine;
    QVERIFY2(commandLine.parse(static_cast<int>(argv.size()), argv.data()),
             commandLine.error().c_str());

    LabWindow window;
    // A k text set beforehand stands for a remembered value; setFromOptions must give the plan the
    // command line's k instead.
    window.form()->field("--k")->setText(QStringLiteral("20")); // whatever was remembered
    window.form()->setFromOptions(commandLine.texts());
    QVERIFY(window.form()->isValid());
    QTEST(ticked(*window.form()), "ticks");
    QTEST(window.form()->field("--p")->text(), "free");
    QTEST(window.form()->field("--h")->text(), "h");
    // The plan built from the filled form must equal the one the command line parsed itself.
    const SeriesPlan& want = commandLine.options().plan;
    const SeriesPlan got = window.form()->options()->plan;
    QCOMPARE(values(got.k), values(want.k));
    QCOMPARE(values(got.N), values(want.N));
    QCOMPARE(values(got.p), values(want.p));
    QCOMPARE(values(got.h), values(want.h));
    QCOMPARE(got.runs, want.runs);
    QCOMPARE(got.seed, want.seed);
}

void LabFormTest::lastValuesAreRemembered() {
    {
        // The window is closed and destroyed inside this block; settings were cleared in init, so
        // the second window's texts can come only from what this one left in QSettings.
        LabWindow window;
        window.show();
        SeriesForm& form = *window.form();
        form.field("--k")->setText(QStringLiteral("7,9"));
        form.field("--N")->setText(QStringLiteral("1234"));
        tick(form, QStringLiteral("199,4999"));
        form.field("--p")->setText(QStringLiteral("150"));
        form.field("--h")->setText(QStringLiteral("2:6:2"));
        form.field("--runs")->setText(QStringLiteral("3"));
        form.field("--seed")->setText(QStringLiteral("77"));
        form.field("--jobs")->setText(QStringLiteral("2"));
        QVERIFY(window.close());
    }
    LabWindow window;
    SeriesForm& form = *window.form();
    QCOMPARE(form.field("--k")->text(), QStringLiteral("7,9"));
    QCOMPARE(form.field("--N")->text(), QStringLiteral("1234"));
    QCOMPARE(ticked(form), QStringLiteral("199,4999"));
    QCOMPARE(form.field("--p")->text(), QStringLiteral("150"));
    QCOMPARE(form.field("--h")->text(), QStringLiteral("2:6:2"));
    QCOMPARE(form.field("--runs")->text(), QStringLiteral("3"));
    QCOMPARE(form.field("--seed")->text(), QStringLiteral("77"));
    QCOMPARE(form.field("--jobs")->text(), QStringLiteral("2"));
    // The ticked p values come first, then the free 150.
    QCOMPARE(values(form.options()->plan.p), (Values{199, 4999, 150}));
}

void LabFormTest::pluralsFollowTheNumber_data() {
    QTest::addColumn<int>("n");
    QTest::addColumn<QString>("runs");
    QTest::addColumn<QString>("points");
    QTest::addColumn<QString>("englishRuns");
    // Rows are named by their number through addRow's format.
    const auto row = [](int n, const char* runs, const char* points, const char* english) {
        QTest::addRow("%d", n) << n << QString::fromUtf8(runs) << QString::fromUtf8(points)
                               << QString::fromUtf8(english);
    };
    row(0, "0 прогонов", "0 точек", "0 runs");
    row(1, "1 прогон", "1 точка", "1 run");
    row(2, "2 прогона", "2 точки", "2 runs");
    row(4, "4 прогона", "4 точки", "4 runs");
    row(5, "5 прогонов", "5 точек", "5 runs");
    row(11, "11 прогонов", "11 точек", "11 runs");
    row(12, "12 прогонов", "12 точек", "12 runs");
    row(14, "14 прогонов", "14 точек", "14 runs");
    // Russian forms follow the last digits: 21 ends in 1 and takes the singular, while 11 to 14
    // take the "many" form, and 22 or 24 take the "few" form; English is singular only for 1.
    row(21, "21 прогон", "21 точка", "21 runs");
    row(22, "22 прогона", "22 точки", "22 runs");
    row(24, "24 прогона", "24 точки", "24 runs");
    row(111, "111 прогонов", "111 точек", "111 runs");
    row(1000001, "1000001 прогон", "1000001 точка", "1000001 runs");
}

// The window's counts through Qt's plural forms: the lab's Russian catalogue in Russian (the
// test's main installs it, as the program does), its English one in English.
void LabFormTest::pluralsFollowTheNumber() {
    QFETCH(int, n);
    QFETCH(QString, runs);
    QFETCH(QString, points);
    QFETCH(QString, englishRuns);
    // The context is empty and n fills %n, so the Russian forms come from the catalogue chosen by
    // n.
    QCOMPARE(QObject::tr("%n прогонов", nullptr, n), runs);
    QCOMPARE(QObject::tr("%n точек", nullptr, n), points);
    QString shown;
    {
        // The English translation is read while the object is alive and compared after the block.
        const EnglishLab english;
        QVERIFY(english.installed());
        shown = QObject::tr("%n прогонов", nullptr, n);
    }
    QCOMPARE(shown, englishRuns);
}

// In either language, a table heading longer than a short word is shown on two lines, each
// narrower than the heading on one line, that together read as the heading; the others stay
// on one line.
void LabFormTest::longHeadingsAreOnTwoLines() {
    for (const bool english : {false, true}) {
        // In the Russian pass no catalogue is required, so installed() is checked only for
        // English.
        const EnglishLab translator(english);
        QVERIFY(!english || translator.installed());
        const ResultsModel model;
        const QFontMetrics metrics(QApplication::font());
        int broken = 0;
        for (int column = 0; column < ResultsModel::ColumnCount; ++column) {
            // heading gives the one-line heading, while headerData gives what the table shows,
            // possibly split by a newline.
            const QString whole = ResultsModel::heading(column);
            const QString shown = model.headerData(column, Qt::Horizontal).toString();
            const QStringList lines = shown.split(QLatin1Char('\n'));
            QVERIFY2(lines.size() <= 2, qPrintable(shown));
            if (lines.size() == 1) {
                QCOMPARE(shown, whole);
                continue;
            }
            ++broken;
            QVERIFY2(!lines[0].isEmpty() && !lines[1].isEmpty(), qPrintable(shown));
            // The two lines must read as the heading when joined with a space or with nothing.
            QVERIFY2(lines.join(QLatin1Char(' ')) == whole || lines.join(QString()) == whole,
                     qPrintable(shown));
            for (const QString& line : lines)
                QVERIFY2(metrics.horizontalAdvance(line) < metrics.horizontalAdvance(whole),
                         qPrintable(shown));
        }
        QVERIFY(broken >= 5); // p, Nres ± 95%, η = N/steps, both theories, measured/theory
    }
}

// Made with the English catalogue installed, the window shows no Russian word: its title, the
// form's labels, buttons and hints, the protocols, the table's headings, the plots' choices
// and the theory. Made again without it, the same places are Russian.
void LabFormTest::windowSwitchesToEnglish() {
    // Matches any character of the Unicode Cyrillic block, U+0400 to U+04FF.
    const QRegularExpression cyrillic(QStringLiteral("[\\x{0400}-\\x{04FF}]"));
    // Texts are gathered from the same widget types in a fixed order, so both windows give lists
    // whose entries pair up by index.
    const auto texts = [](QWidget& window) {
        QStringList all{window.windowTitle()};
        for (const QLabel* label : window.findChildren<QLabel*>())
            all << label->text();
        for (const QAbstractButton* button : window.findChildren<QAbstractButton*>())
            all << button->text() << button->toolTip();
        for (const QLineEdit* edit : window.findChildren<QLineEdit*>())
            all << edit->placeholderText() << edit->toolTip();
        for (const QComboBox* box : window.findChildren<QComboBox*>())
            for (int i = 0; i < box->count(); ++i)
                all << box->itemText(i);
        for (const QListWidget* list : window.findChildren<QListWidget*>())
            for (int i = 0; i < list->count(); ++i)
                all << list->item(i)->text();
        for (const QAbstractItemView* view : window.findChildren<QAbstractItemView*>())
            if (QAbstractItemModel* model = view->model())
                for (int c = 0; c < model->columnCount(); ++c)
                    all << model->headerData(c, Qt::Horizontal).toString();
        for (const QTextBrowser* browser : window.findChildren<QTextBrowser*>())
            all << browser->toPlainText();
        // Empty tooltips and placeholders are dropped so that only real texts are checked.
        all.removeAll(QString());
        return all;
    };
    QStringList shown;
    {
        const EnglishLab english;
        QVERIFY(english.installed());
        LabWindow window;
        shown = texts(window);
    }
    QVERIFY(shown.contains(QStringLiteral("Ulvamir — series of experiments")));
    for (const QString& text : shown)
        QVERIFY2(!text.contains(cyrillic), qPrintable(text));

    LabWindow russian;
    const QStringList again = texts(russian);
    QVERIFY(again.contains(QStringLiteral("Ульвамир — серии опытов")));
    // Equal counts keep the index-wise comparison below pairing the same places in both languages.
    QCOMPARE(again.size(), shown.size());
    int changed = 0;
    for (qsizetype i = 0; i < again.size(); ++i)
        changed += again[i] != shown[i];
    // More than half of the paired texts must differ between the two languages.
    QVERIFY2(changed > again.size() / 2, qPrintable(QString::number(changed)));
}

void LabFormTest::enterStartsOnlyAValidSeries() {
    LabWindow window;
    SeriesForm& form = *window.form();
    QSignalSpy finished(&window, &LabWindow::seriesFinished);
    form.field("--N")->setText(QStringLiteral("-5"));
    // Return in a refused field must not start a series, so the window stays idle and nothing
    // finishes.
    QTest::keyClick(form.field("--N"), Qt::Key_Return);
    QVERIFY(!window.running());
    QCOMPARE(finished.count(), 0);

    // One point of one run: the window's texts take the singular.
    tick(form, QStringLiteral("99"));
    form.field("--N")->setText(QStringLiteral("200"));
    form.field("--runs")->setText(QStringLiteral("1"));
    // The keypad Enter key starts a valid series as Return does.
    QTest::keyClick(form.field("--runs"), Qt::Key_Enter);
    // A one-run series may already have finished by this check, so either state is accepted.
    QVERIFY(window.running() || finished.count() == 1);
    // Waits up to 20 seconds only if the series has not yet finished.
    QVERIFY(finished.count() == 1 || finished.wait(20000));
    QCOMPARE(window.points().size(), std::size_t(1));
    QCOMPARE(window.progressBar()->format(), QStringLiteral("Готово: 1 прогон"));
    QVERIFY2(window.findChild<QLabel*>(QStringLiteral("status"))
                 ->text()
                 .endsWith(QStringLiteral(": 1 точка.")),
             qPrintable(window.findChild<QLabel*>(QStringLiteral("status"))->text()));
}

void LabFormTest::qtStandardTextsAreRussian() {
    // Installs Qt's own Russian catalogue into the application and fails if it cannot be
    // installed.
    QVERIFY(QtTranslations::install(*QCoreApplication::instance()));
    QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Отмена"));
    QCOMPARE(QCoreApplication::translate("QFileDialog", "File &name:"),
             QStringLiteral("&Имя файла:"));
    // What Qt's Russian catalogue lacks: the type of a folder in the file dialog's list.
    QCOMPARE(QAbstractFileIconProvider().type(QFileInfo(QDir::tempPath())),
             QStringLiteral("Папка"));
}

// The file dialogs' list writes a file's size and date in the windows' language, not in the
// system's (a Russian window under LANG=C showed "3.59 KiB" and "16 Dec"): in each language
// the list's texts are that language's, so a list passing Qt's system texts through fails one.
void LabFormTest::fileListFollowsTheLanguage() {
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("series.csv"));
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // 3680 bytes give a size whose formatted text differs between Russian and English.
        QCOMPARE(file.write(QByteArray(3680, 'x')), qint64(3680));
    }
    QFileSystemModel files;
    files.setRootPath(folder.path());
    // QFileSystemModel fills in its rows asynchronously, so this polls until the file's row is
    // there.
    QTRY_VERIFY(files.index(path).isValid() && files.rowCount(files.index(folder.path())) == 1);
    LocaleFileModel list;
    list.setSourceModel(&files);
    const QModelIndex row = list.mapFromSource(files.index(path));
    const QDateTime modified = QFileInfo(path).lastModified();
    // Keeps the default locale so that it can be restored after the loop.
    const QLocale saved;
    for (const QLocale::Language language : {QLocale::Russian, QLocale::English}) {
        const QLocale locale(language);
        QLocale::setDefault(locale);
        // Column 1 holds the size and column 3 the date, each formatted by the current default
        // locale.
        QCOMPARE(row.siblingAtColumn(1).data().toString(), locale.formattedDataSize(3680));
        QCOMPARE(row.siblingAtColumn(3).data().toString(),
                 locale.toString(modified, QLocale::ShortFormat));
        // The name and the type are Qt's own.
        QCOMPARE(row.data().toString(), QStringLiteral("series.csv"));
    }
    QLocale::setDefault(saved);
    // Ensures the two languages really format this size differently, so the loop can tell them
    // apart.
    QVERIFY(QLocale(QLocale::Russian).formattedDataSize(3680) !=
            QLocale(QLocale::English).formattedDataSize(3680));
}

// The protocol list: the simulator's own ticked at first; the ticked ids go to the series in
// the list's order and are remembered; none ticked, or a protocol that cannot run the form's
// points, is refused in Russian at the list or at p; the command line ticks its protocols.
void LabFormTest::protocolsAreChosenRememberedAndRefused() {
    // Turns the plan's protocol ids, taken from each id's data and size, into QStrings.
    const auto ids = [](const SeriesPlan& plan) {
        QStringList list;
        for (const ulvamir::Protocol* protocol : plan.protocols)
            list << QString::fromUtf8(protocol->id.data(), protocol->id.size());
        return list;
    };
    {
        LabWindow window;
        SeriesForm& form = *window.form();
        // The list has one item per protocol known to the registry.
        QCOMPARE(form.protocolList()->count(),
                 static_cast<int>(ulvamir::ProtocolRegistry::all().size()));
        // With settings cleared in init, only the blocking protocol is ticked at first.
        QCOMPARE(ids(form.options()->plan), QStringList{"blocking"});
        tickProtocols(form, {"selective-repeat", "blocking", "go-back-n"});
        QVERIFY(form.isValid());
        // Ticked in another order, the ids still reach the plan in the list's order.
        QCOMPARE(ids(form.options()->plan),
                 (QStringList{"blocking", "go-back-n", "selective-repeat"}));

        tickProtocols(form, {});
        QVERIFY(!form.isValid());
        // Having none ticked is refused under the protocol option's message.
        QCOMPARE(form.message("--protocol"),
                 QStringLiteral("Протоколы: не выбран ни один протокол"));

        tickProtocols(form, {"stop-and-wait"});
        // With every offered p unticked and a free p of 8, stop-and-wait at k = 5 is refused at p,
        // since its runs would never end.
        tick(form, QString());
        form.field("--p")->setText(QStringLiteral("8"));
        QVERIFY(!form.isValid());
        QCOMPARE(form.message("--p"),
                 QStringLiteral("p: протокол «Остановка и ожидание» при k = 5, p = 8 пропускает "
                                "блок без ошибки с вероятностью 2.9e-10, меньше 0.0001: прогон "
                                "не закончится"));
        form.field("--p")->setText(QStringLiteral("99"));
        QVERIFY(form.isValid());
        // These ticks are what the next window must remember, in the list's order.
        tickProtocols(form, {"go-back-n", "stop-and-wait"});
        QVERIFY(window.close());
    }
    {
        LabWindow window;
        QCOMPARE(ids(window.form()->options()->plan), (QStringList{"stop-and-wait", "go-back-n"}));
    }
    LabCommandLine commandLine;
    const char* argv[] = {"ulvamir-lab", "--protocol", "selective-repeat,blocking"};
    // The command line's protocol list sets the ticks, and the plan keeps the list's order rather
    // than the argument's.
    QVERIFY2(commandLine.parse(3, argv), commandLine.error().c_str());
    LabWindow window;
    window.form()->setFromOptions(commandLine.texts());
    QCOMPARE(ids(window.form()->options()->plan), (QStringList{"blocking", "selective-repeat"}));
}

ULVAMIR_LAB_TEST_MAIN(LabFormTest)
#include "LabFormTest.moc"
