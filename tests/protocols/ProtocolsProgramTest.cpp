// ulvamir-protocols from the command line: every bad option refused with status 2 and a
// message naming it, an unwritable path with status 1, nothing written either way; the chart
// as PNG, SVG (the same drawing, as rsvg-convert renders it) and PDF (text kept as text).
#include <QtTest>

#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <memory>

#include "FigureCheck.h"

namespace {

struct Result {
    int status = -1;
    QByteArray out, err;
};

Result runProgram(const QStringList& arguments) {
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    environment.remove(QStringLiteral("DISPLAY"));
    // The system's language decides the program's without --lang: Russian in the C locale.
    environment.remove(QStringLiteral("LANGUAGE"));
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(ULVAMIR_PROTOCOLS_PATH), arguments);
    Result result;
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit)
        return result;
    result.status = process.exitCode();
    result.out = process.readAllStandardOutput();
    result.err = process.readAllStandardError();
    return result;
}

const QStringList kScenario{QStringLiteral("--N"),      QStringLiteral("8"),
                            QStringLiteral("--h"),      QStringLiteral("3"),
                            QStringLiteral("--losses"), QStringLiteral("2:1"),
                            QStringLiteral("--steps"),  QStringLiteral("1:14")};

} // namespace

class ProtocolsProgramTest : public QObject {
    Q_OBJECT
private slots:
    void init() {
        dir_ = std::make_unique<QTemporaryDir>();
        QVERIFY(dir_->isValid());
    }
    void badUsage_data();
    void badUsage();
    void unwritablePath_data();
    void unwritablePath();
    void svgRendersAsThePng();
    void pdfKeepsItsText_data();
    void pdfKeepsItsText();

private:
    std::unique_ptr<QTemporaryDir> dir_; // a fresh one for every test
};

void ProtocolsProgramTest::badUsage_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("named");
    const auto row = [](const char* name, QStringList arguments, const char* named) {
        QTest::newRow(name) << arguments << QString::fromUtf8(named);
    };
    row("k below", {"--k", "4"}, "--k: 4 is outside 5..50");
    row("k not a number", {"--k", "five"}, "--k: \"five\" is not a whole number");
    row("k a list", {"--k", "5,9"}, "--k");
    row("N 0", {"--N", "0"}, "--N: 0 is outside 1..10000000");
    row("N above", {"--N", "10000001"}, "--N");
    row("N beyond 64 bits", {"--N", "99999999999999999999999"}, "--N");
    row("h 0", {"--h", "0"}, "--h");
    row("h above", {"--h", "10001"}, "--h: 10001 is outside 1..10000");
    row("p negative", {"--p", "-1"}, "--p");
    row("p never through", {"--p", "5"}, "--p");
    row("seed negative", {"--seed", "-1"}, "--seed");
    row("seed above", {"--seed", "4294967296"}, "--seed");
    row("window 0", {"--window", "0"}, "--window");
    row("unknown protocol", {"--protocol", "sliding"}, "--protocol: \"sliding\" is not a protocol");
    row("empty protocol", {"--protocol", "go-back-n,"}, "--protocol");
    row("protocol twice", {"--protocol", "go-back-n,go-back-n"}, "--protocol");
    row("five protocols",
        {"--protocol", "blocking,stop-and-wait,go-back-n,selective-repeat,windowed-go-back-n"},
        "--protocol");
    row("attempt 0", {"--losses", "3:0"}, "--losses");
    row("block beyond N", {"--N", "8", "--losses", "9:1"}, "--losses");
    row("losses not parsing", {"--losses", "three"}, "--losses");
    row("losses B to A, no lane sends it",
        {"--protocol", "go-back-n,selective-repeat", "--losses", "2:1, B3:1"},
        "--losses: «B3:1»: names the direction B→A, which only the blocking protocol sends; "
        "choose it with --protocol or drop the item");
    row("losses and seed", {"--losses", "2:1", "--seed", "3"}, "--seed");
    row("no losses file", {"--losses-file", "/nonexistent/losses.txt"}, "--losses-file");
    row("steps from 0", {"--steps", "0:5"}, "--steps");
    row("steps backwards", {"--steps", "9:3"}, "--steps");
    row("steps too many", {"--steps", "1:201"}, "--steps");
    row("steps not A:B", {"--steps", "12"}, "--steps");
    // Known only once the lanes have run: every lane of five blocks ends well before step 100.
    row("steps after the run's end", {"--N", "5", "--steps", "100:120"},
        "--steps: 100:120 starts after the run's last step ");
    row("unknown option", {"--speed", "3"}, "--speed: unknown option");
    row("value missing", {"--k"}, "--k: a value is missing");
    row("given twice", {"--k", "5", "--k", "6"}, "--k: given more than once");
    row("stray word", {"chart.svg"}, "chart.svg");
    row("language", {"--lang", "de"}, "--lang");
}

// A bad option ends the program before anything runs: status 2, a message naming the option,
// no file written, no window needed.
void ProtocolsProgramTest::badUsage() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, named);
    const QString chart = dir_->filePath(QStringLiteral("chart.svg"));
    const Result result = runProgram(
        arguments + QStringList{QStringLiteral("--export-chart"), chart, QStringLiteral("--quit")});
    QCOMPARE(result.status, 2);
    QVERIFY2(QString::fromUtf8(result.err).contains(named), result.err.constData());
    QVERIFY(result.out.isEmpty());
    QVERIFY(QDir(dir_->path()).isEmpty());
}

void ProtocolsProgramTest::unwritablePath_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("status");
    QTest::newRow("no folder") << QStringLiteral("/nonexistent/folder/chart.svg") << 1;
    QTest::newRow("a folder") << QStringLiteral("folder.svg") << 1;
    QTest::newRow("not a chart's ending") << QStringLiteral("chart.txt") << 2;
}

// A file that cannot be written: status 1 and the path named (2 for an ending that is no
// chart's, a usage error); nothing is written anywhere.
void ProtocolsProgramTest::unwritablePath() {
    QFETCH(QString, path);
    QFETCH(int, status);
    const bool folder = path == QLatin1String("folder.svg");
    const QString target = path.startsWith(QLatin1Char('/')) ? path : dir_->filePath(path);
    if (folder)
        QVERIFY(QDir().mkdir(target));
    const Result result = runProgram(kScenario + QStringList{QStringLiteral("--export-chart"),
                                                             target, QStringLiteral("--quit")});
    QCOMPARE(result.status, status);
    QVERIFY2(result.err.contains(QFileInfo(target).fileName().toUtf8()), result.err.constData());
    QCOMPARE(QDir(dir_->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             folder ? QStringList{path} : QStringList{});
    if (folder)
        QVERIFY(QDir(target).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden));
}

// The SVG draws its text as outlines, so rsvg-convert renders it as the PNG is drawn: at most
// 0.1% of the pixels differ beyond antialiasing, either way. The PNG shows the hit block in red.
void ProtocolsProgramTest::svgRendersAsThePng() {
    const QString png = dir_->filePath(QStringLiteral("chart.png"));
    const QString svg = dir_->filePath(QStringLiteral("chart.svg"));
    const QString rendered = dir_->filePath(QStringLiteral("rendered.png"));
    for (const QString& path : {png, svg}) {
        const Result result = runProgram(kScenario + QStringList{QStringLiteral("--export-chart"),
                                                                 path, QStringLiteral("--quit")});
        QVERIFY2(result.status == 0, result.err.constData());
    }
    QFile file(svg);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    QVERIFY(!text.contains("<text"));
    QVERIFY(text.contains("mm\""));
    // 8 pixels a millimetre: 203.2 dots an inch.
    QVERIFY(FigureCheck::runTool(QStringLiteral("rsvg-convert"),
                                 {QStringLiteral("--dpi-x=203.2"), QStringLiteral("--dpi-y=203.2"),
                                  QStringLiteral("--background-color=white"),
                                  QStringLiteral("--output"), rendered, svg}));
    const QImage a = QImage(png).convertToFormat(QImage::Format_RGB32);
    const QImage b = QImage(rendered).convertToFormat(QImage::Format_RGB32);
    QVERIFY(!a.isNull() && !b.isNull());
    QVERIFY2(std::abs(a.width() - b.width()) <= 1 && std::abs(a.height() - b.height()) <= 1,
             qPrintable(QStringLiteral("%1x%2 against %3x%4")
                            .arg(a.width())
                            .arg(a.height())
                            .arg(b.width())
                            .arg(b.height())));
    const qint64 pixels = qint64{a.width()} * a.height();
    const qint64 ab = FigureCheck::unmatched(a, b), ba = FigureCheck::unmatched(b, a);
    QVERIFY2(
        ab * 1000 <= pixels && ba * 1000 <= pixels,
        qPrintable(QStringLiteral("%1 and %2 of %3 pixels differ").arg(ab).arg(ba).arg(pixels)));
    qint64 red = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            red += qRed(p) > 180 && qGreen(p) < 80 && qBlue(p) < 80;
        }
    QVERIFY2(red > 50, "no hit block drawn in red");
}

// The PDF keeps its text as text: pdftotext finds the lanes' names, block numbers and the
// caption with the parameters and the scenario.
void ProtocolsProgramTest::pdfKeepsItsText_data() {
    QTest::addColumn<QString>("language");
    QTest::addColumn<QStringList>("parts");
    QTest::newRow("ru") << QString() // the C locale's language
                        << QStringList{QStringLiteral("Возврат на N"),
                                       QStringLiteral("Выборочный повтор"),
                                       QStringLiteral("Передатчик"), QStringLiteral("потери 2:1")};
    QTest::newRow("en") << QStringLiteral("en")
                        << QStringList{QStringLiteral("go-back-N"),
                                       QStringLiteral("selective repeat"),
                                       QStringLiteral("Transmitter"), QStringLiteral("losses 2:1")};
}

// The PDF keeps its text as text: pdftotext finds the lanes' names, the block numbers and the
// caption with the parameters and the scenario, in the language chosen.
void ProtocolsProgramTest::pdfKeepsItsText() {
    QFETCH(QString, language);
    QFETCH(QStringList, parts);
    const QString pdf = dir_->filePath(QStringLiteral("chart.pdf"));
    QStringList arguments =
        kScenario + QStringList{QStringLiteral("--export-chart"), pdf, QStringLiteral("--quit")};
    if (!language.isEmpty())
        arguments << QStringLiteral("--lang") << language;
    const Result result = runProgram(arguments);
    QVERIFY2(result.status == 0, result.err.constData());
    QByteArray text;
    QVERIFY(FigureCheck::runTool(QStringLiteral("pdftotext"),
                                 {QStringLiteral("-raw"), pdf, QStringLiteral("-")}, &text));
    const QString words = QString::fromUtf8(text);
    for (const QString& part : parts + QStringList{QStringLiteral("k = 5"), QStringLiteral("h = 3"),
                                                   QStringLiteral("N = 8"),
                                                   QStringLiteral("p = 99"), QStringLiteral("2*")})
        QVERIFY2(words.contains(part), qPrintable(part + QStringLiteral(" not in: ") + words));
}

QTEST_GUILESS_MAIN(ProtocolsProgramTest)
#include "ProtocolsProgramTest.moc"
