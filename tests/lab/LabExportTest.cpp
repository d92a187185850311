// The lab's exports: the csv equals ulvamir-series --format csv for the same series, the
// plots as PNG and SVG of the stated size, and a failed write that keeps everything.
#include <QtTest>

#include <QImageReader>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QSettings>
#include <QSignalSpy>
#include <QSvgRenderer>

#include "ChartExport.h"
#include "ChartStyle.h"
#include "FigureCheck.h"
#include "LabTestMain.h"
#include "LabWindow.h"
#include "PlotChoice.h"
#include "PlotView.h"
#include "ProblemText.h"
#include "ResultsModel.h"
#include "SeriesForm.h"

namespace {

// Runs a series through the window's form and waits for its end.
bool runSeries(LabWindow& window, const QString& p, const QString& h, const QString& N) {
    SeriesForm& form = *window.form();
    for (int i = 0; i < form.offeredList()->count(); ++i)
        form.offeredList()->item(i)->setCheckState(Qt::Unchecked);
    form.field("--k")->setText(QStringLiteral("5,9"));
    form.field("--N")->setText(N);
    form.field("--p")->setText(p);
    form.field("--h")->setText(h);
    form.field("--runs")->setText(QStringLiteral("5"));
    form.field("--seed")->setText(QStringLiteral("11"));
    form.field("--jobs")->setText(QStringLiteral("2"));
    QSignalSpy finished(&window, &LabWindow::seriesFinished);
    return window.start() && finished.wait(30000) && !finished.at(0).at(0).toBool();
}

QByteArray contents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)");
}

} // namespace

class LabExportTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void csvEqualsTheCommandsOutput();
    void plotsAreWrittenAtTheStatedSize_data();
    void plotsAreWrittenAtTheStatedSize();
    void failedWriteNamesThePathAndKeepsEverything();
    void svgRendersAsThePng_data();
    void svgRendersAsThePng();
    void pdfIsAPageOfVectorTextAndLines();
    void anUnknownEndingIsRefused();

private:
    QTemporaryDir settings_;
    QTemporaryDir out_;
};

void LabExportTest::initTestCase() {
    QVERIFY(settings_.isValid());
    QVERIFY(out_.isValid());
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings_.path());
    QCoreApplication::setOrganizationName(QStringLiteral("Ulvamir"));
    QCoreApplication::setApplicationName(QStringLiteral("ulvamir-lab-test"));
}

void LabExportTest::csvEqualsTheCommandsOutput() {
    LabWindow window;
    QVERIFY(runSeries(window, QStringLiteral("99,1999,150"), QStringLiteral("1:5:2"),
                      QStringLiteral("0,400")));
    QCOMPARE(window.model()->rowCount(), 2 * 3 * 3 * 2);
    const QString path = out_.filePath(QStringLiteral("window.csv"));
    QCOMPARE(window.saveCsv(path), QString());

    QProcess command;
    command.start(QStringLiteral(ULVAMIR_SERIES_PATH),
                  {"--k", "5,9", "--N", "0,400", "--p", "99,1999,150", "--h", "1:5:2", "--runs",
                   "5", "--seed", "11", "--jobs", "1", "--format", "csv"});
    QVERIFY(command.waitForFinished(30000));
    QCOMPARE(command.exitCode(), 0);
    const QByteArray expected = command.readAllStandardOutput();
    QVERIFY(expected.startsWith("k,p,h,N,runs,seed,Nres_mean,Nres_sd,Nres_ci95,steps_mean,"
                                "throughput_mean,Nres_theory,throughput_theory"));
    QCOMPARE(expected.count('\n'), 1 + 36);
    QCOMPARE(contents(path), expected);
}

void LabExportTest::plotsAreWrittenAtTheStatedSize_data() {
    QTest::addColumn<int>("plot");
    QTest::addColumn<QString>("file");
    QTest::newRow("re-requests, PNG") << int(LabWindow::RatePlot) << "rate.png";
    QTest::newRow("re-requests, SVG") << int(LabWindow::RatePlot) << "rate.svg";
    QTest::newRow("throughput, PNG") << int(LabWindow::ThroughputPlot) << "throughput.PNG";
    QTest::newRow("throughput, SVG") << int(LabWindow::ThroughputPlot) << "throughput.svg";
}

void LabExportTest::plotsAreWrittenAtTheStatedSize() {
    QFETCH(int, plot);
    QFETCH(QString, file);
    LabWindow window;
    QVERIFY(
        runSeries(window, QStringLiteral("99,999"), QStringLiteral("1,3"), QStringLiteral("500")));
    const QString path = out_.filePath(file);
    QCOMPARE(window.savePlot(plot, path), QString());
    QCOMPARE(ChartExport::pixelSize(FigureFormat()), QSize(1600, 1000));

    if (file.endsWith(QStringLiteral(".svg"))) {
        QSvgRenderer svg(path);
        QVERIFY(svg.isValid());
        // 1600 x 1000 in its view box, 160 x 100 mm on paper.
        QCOMPARE(svg.viewBox(), QRect(0, 0, 1600, 1000));
        QVERIFY(contents(path).contains("width=\"160mm\" height=\"100mm\""));
        // The series are drawn, in the first series' colour among others.
        QVERIFY(contents(path).contains(ChartStyle::colour(0).name().toLatin1()));
        return;
    }
    QImageReader reader(path);
    QCOMPARE(reader.format(), QByteArray("png"));
    QCOMPARE(reader.size(), QSize(1600, 1000));
    const QImage image = reader.read();
    // Markers of the first series' colour were drawn, not just an empty frame.
    int coloured = 0;
    for (int y = 0; y < image.height(); y += 2)
        for (int x = 0; x < image.width(); x += 2)
            coloured += image.pixelColor(x, y).rgb() == ChartStyle::colour(0).rgb();
    QVERIFY2(coloured > 50, qPrintable(QString::number(coloured)));
}

void LabExportTest::failedWriteNamesThePathAndKeepsEverything() {
    LabWindow window;
    QVERIFY(runSeries(window, QStringLiteral("99"), QStringLiteral("1,3"), QStringLiteral("300")));
    const std::vector<ulvamir::PointResult> before(window.model()->points().begin(),
                                                   window.model()->points().end());
    QTemporaryDir dir;
    const QString good = dir.filePath(QStringLiteral("kept.csv"));
    QCOMPARE(window.saveCsv(good), QString());
    const QByteArray written = contents(good);
    QCOMPARE(written.count('\n'), 1 + 4);

    // A missing folder, a file where a folder should be, and (for the table) a folder where
    // the file should be.
    const QStringList bad{dir.filePath(QStringLiteral("no such folder/table")),
                          good + QStringLiteral("/below a file")};
    for (const QString& path : bad) {
        const QString csv = window.saveCsv(path + QStringLiteral(".csv"));
        QVERIFY2(csv.contains(path), qPrintable(csv));
        for (const char* ending : {".png", ".svg"}) {
            const QString plot = window.savePlot(LabWindow::RatePlot, path + QLatin1String(ending));
            QVERIFY2(plot.contains(path), qPrintable(plot));
        }
    }
    // The window tells of it in Russian, the system's cause included.
    QCOMPARE(ProblemText::writeError(window.saveCsv(bad[0] + QStringLiteral(".csv"))),
             QStringLiteral("Файл %1.csv не записан: нет такой папки").arg(bad[0]));
    QCOMPARE(ProblemText::writeError(window.saveCsv(bad[1] + QStringLiteral(".csv"))),
             QStringLiteral("Файл %1.csv не записан: часть пути — не папка").arg(bad[1]));
    const QString overFolder = window.saveCsv(dir.path());
    QVERIFY2(overFolder.contains(dir.path()), qPrintable(overFolder));

    // The window still has every point, the good file is as it was, and nothing half-written
    // was left behind.
    QCOMPARE(window.model()->points().size(), before.size());
    for (std::size_t i = 0; i < before.size(); ++i) {
        QCOMPARE(window.model()->points()[i].point, before[i].point);
        QCOMPARE(window.model()->points()[i].Nres, before[i].Nres);
    }
    QCOMPARE(contents(good), written);
    QCOMPARE(
        QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::Dirs | QDir::NoDotAndDotDot),
        QStringList{QStringLiteral("kept.csv")});
    QCOMPARE(window.saveCsv(good), QString());
    QCOMPARE(contents(good), written);
}

void LabExportTest::svgRendersAsThePng_data() {
    QTest::addColumn<QString>("plot");
    // Exponents on the x axis and in the legend, edge marks, a rotated axis title; and
    // throughput with its intervals against a log axis of h.
    QTest::newRow("rate:p") << "rate:p";
    QTest::newRow("throughput:h") << "throughput:h";
}

// rsvg-convert draws the SVG at the PNG's size as the PNG is, up to antialiasing.
void LabExportTest::svgRendersAsThePng() {
    QFETCH(QString, plot);
    LabWindow window;
    QVERIFY(runSeries(window, QStringLiteral("99,999,9999,49999,40000"),
                      QStringLiteral("1,3,10,30"), QStringLiteral("500")));
    window.setPlotChoice(LabWindow::RatePlot, *PlotChoice::fromPlotName(plot));
    const QString png = out_.filePath(plot.section(':', 0, 0) + QStringLiteral("-pixels.png"));
    const QString svg = out_.filePath(plot.section(':', 0, 0) + QStringLiteral("-vector.svg"));
    const QString rendered = out_.filePath(plot.section(':', 0, 0) + QStringLiteral("-rsvg.png"));
    QCOMPARE(window.savePlot(LabWindow::RatePlot, png), QString());
    QCOMPARE(window.savePlot(LabWindow::RatePlot, svg), QString());
    // Text is drawn as outlines: no reader's fonts come into it.
    QVERIFY(!contents(svg).contains("<text"));
    QVERIFY(FigureCheck::runTool(
        QStringLiteral("rsvg-convert"),
        // At 254 dpi (10 pixels a millimetre) the figure's 160 x 100 mm are its pixels.
        {QStringLiteral("--dpi-x=254"), QStringLiteral("--dpi-y=254"),
         QStringLiteral("--background-color=white"), QStringLiteral("--output"), rendered, svg}));
    const QImage a = QImage(png).convertToFormat(QImage::Format_RGB32);
    const QImage b = QImage(rendered).convertToFormat(QImage::Format_RGB32);
    QCOMPARE(a.size(), QSize(1600, 1000));
    QCOMPARE(b.size(), a.size());
    // Every curve has a dash pattern of its own, and the two renderers may end a dash a pixel
    // apart where it crosses a marker: a few dozen pixels at most. A lost or moved text, mark or
    // line differs by hundreds.
    constexpr int kDashEnds = 40;
    const qint64 ab = FigureCheck::unmatched(a, b), ba = FigureCheck::unmatched(b, a);
    QVERIFY2(ab <= kDashEnds && ba <= kDashEnds,
             qPrintable(QStringLiteral("%1 and %2 pixels differ").arg(ab).arg(ba)));
}

// The PDF is one 160 x 100 mm page whose text is text (title, axes, caption) and which holds
// no picture.
void LabExportTest::pdfIsAPageOfVectorTextAndLines() {
    LabWindow window;
    QVERIFY(runSeries(window, QStringLiteral("99,999,9999"), QStringLiteral("1,3"),
                      QStringLiteral("500")));
    for (const int plot : {int(LabWindow::RatePlot), int(LabWindow::ThroughputPlot)}) {
        const QString path = out_.filePath(QStringLiteral("figure%1.pdf").arg(plot));
        QCOMPARE(window.savePlot(plot, path), QString());
        QVERIFY(contents(path).startsWith("%PDF-"));
        QByteArray info, text, images;
        QVERIFY(FigureCheck::runTool(QStringLiteral("pdfinfo"), {path}, &info));
        QVERIFY2(
            QString::fromUtf8(info).contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\n"))),
            info.constData());
        QVERIFY2(QString::fromUtf8(info).contains(
                     QRegularExpression(QStringLiteral("Page size:\\s+45[34](\\.\\d+)? x 283"))),
                 info.constData());
        QVERIFY(FigureCheck::runTool(QStringLiteral("pdftotext"),
                                     {QStringLiteral("-raw"), path, QStringLiteral("-")}, &text));
        const QString title = PlotChoice::title(window.plotView(plot)->choice().measure);
        QVERIFY2(QString::fromUtf8(text).contains(title), text.constData());
        // The caption: what all points share, runs, first seed, measured and theory.
        for (const QString& part : {QStringLiteral("k = "), QStringLiteral("N = 500"),
                                    QStringLiteral("прогонов на точку 5"),
                                    QStringLiteral("первое зерно 11"), QStringLiteral("теория")})
            QVERIFY2(QString::fromUtf8(text).contains(part), qPrintable(part));
        QVERIFY(FigureCheck::runTool(QStringLiteral("pdfimages"), {QStringLiteral("-list"), path},
                                     &images));
        QCOMPARE(images.count('\n'), 2); // the list's two header lines, no image
    }
}

void LabExportTest::anUnknownEndingIsRefused() {
    LabWindow window;
    QVERIFY(runSeries(window, QStringLiteral("99"), QStringLiteral("1"), QStringLiteral("300")));
    QTemporaryDir dir;
    for (const char* name : {"plot.jpg", "plot", "plot.svg.txt"}) {
        const QString path = dir.filePath(QString::fromLatin1(name));
        const QString error = window.savePlot(LabWindow::ThroughputPlot, path);
        QVERIFY2(error.contains(path) && error.contains(QStringLiteral(".pdf")), qPrintable(error));
    }
    QVERIFY(QDir(dir.path()).isEmpty());
}

ULVAMIR_LAB_TEST_MAIN(LabExportTest)
#include "LabExportTest.moc"
