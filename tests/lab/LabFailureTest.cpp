// The lab window when a series fails on a worker, and its files written through links.
#include <QtTest>

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "LabTestMain.h"
#include "LabWindow.h"
#include "ResultsModel.h"
#include "SeriesForm.h"
#include "SeriesRunner.h"

namespace {

// Unticks every offered p so that the p field's text alone gives the series' p values, then fixes
// k = 5, N = 300, h = 3, two runs, seed 1 and the given jobs text; each p in the text is then one
// point of the series.
void fill(SeriesForm& form, const QString& p, const QString& jobs) {
    for (int i = 0; i < form.offeredList()->count(); ++i)
        form.offeredList()->item(i)->setCheckState(Qt::Unchecked);
    form.field("--k")->setText(QStringLiteral("5"));
    form.field("--N")->setText(QStringLiteral("300"));
    form.field("--p")->setText(p);
    form.field("--h")->setText(QStringLiteral("3"));
    form.field("--runs")->setText(QStringLiteral("2"));
    form.field("--seed")->setText(QStringLiteral("1"));
    form.field("--jobs")->setText(jobs);
}

// The label of the window that shows text, if any.
bool shows(const LabWindow& window, const QString& text) {
    // Matches by substring over every QLabel child, so the wanted text may sit inside a longer
    // label; false when no label holds it.
    for (const QLabel* label : window.findChildren<QLabel*>())
        if (label->text().contains(text))
            return true;
    return false;
}

} // namespace

class LabFailureTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void aFailingWorkerIsToldAndTheFinishedPointsStay();
    void filesAreWrittenThroughLinks();

private:
    // Lives as long as the test object, so the QSettings path set in initTestCase stays valid for
    // every test.
    QTemporaryDir settings_;
};

void LabFailureTest::initTestCase() {
    QVERIFY(settings_.isValid());
    // Redirects user-scope native settings into the temporary folder before any window reads or
    // writes remembered form values, so the user's own settings are never touched.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings_.path());
    QCoreApplication::setOrganizationName(QStringLiteral("Ulvamir"));
    QCoreApplication::setApplicationName(QStringLiteral("ulvamir-lab-test"));
}

void LabFailureTest::aFailingWorkerIsToldAndTheFinishedPointsStay() {
    LabWindow window;
    window.show();
    // The preparation is given each runner the session makes; here it installs a hook that throws
    // on the point with index 3, the fourth of the six p values below.
    window.session().setRunnerPreparation([](ulvamir::SeriesRunner& runner) {
        runner.setRunHook([](std::int64_t point, std::int64_t) {
            // The hook's second argument is ignored, so every run of that point throws.
            if (point == 3)
                throw std::runtime_error("injected failure");
        });
    });
    // Six p values with one job: points are done one by one, so indices 0, 1 and 2 finish before
    // index 3 throws.
    fill(*window.form(), QStringLiteral("99,199,499,999,1999,4999"), QStringLiteral("1"));
    QSignalSpy finished(&window, &LabWindow::seriesFinished);
    QVERIFY(window.start());
    // Polls while the event loop runs, for at most 30 seconds, until the window reports the series
    // ended, whether by failure or not.
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 30000);
    QVERIFY(!window.running());
    // The runner's exception text is wrapped with a prefix, and the window shows it again inside a
    // Russian label.
    QCOMPARE(window.seriesFailure(), QStringLiteral("the series failed: injected failure"));
    QVERIFY(shows(window, QStringLiteral("Серия прервана ошибкой: the series failed: injected "
                                         "failure")));
    QCOMPARE(window.model()->rowCount(), 3); // one thread: the points before the failure
    // Start is enabled again after a failure, so a new series can be started from the same window.
    QVERIFY(window.startButton()->isEnabled());

    // The next series, without the failure, runs to its end and clears the message.
    window.session().setRunnerPreparation({});
    // With the preparation emptied, runners get no hook; the same spy keeps counting, so the
    // second series ends at count 2.
    QVERIFY(window.start());
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 2, 30000);
    QVERIFY(window.seriesFailure().isEmpty());
    // Six rows and not 3 + 6: the finished rows of the failed series do not stay beside the new
    // series' rows.
    QCOMPARE(window.model()->rowCount(), 6);
}

void LabFailureTest::filesAreWrittenThroughLinks() {
    namespace fs = std::filesystem;
    LabWindow window;
    // Two p values and two jobs give a small finished series whose table and plots can be saved.
    fill(*window.form(), QStringLiteral("99,999"), QStringLiteral("2"));
    QSignalSpy finished(&window, &LabWindow::seriesFinished);
    QVERIFY(window.start());
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 30000);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const fs::path folder = dir.path().toStdString();
    // Each saved name in the folder is a relative symbolic link to a file of the same name under
    // data that holds the text "old".
    fs::create_directory(folder / "data");
    for (const char* name : {"table.csv", "plot.svg", "plot.png"}) {
        std::ofstream(folder / "data" / name) << "old";
        fs::create_symlink(fs::path("data") / name, folder / name);
    }
    const auto at = [&](const char* name) { return QString::fromStdString(folder / name); };
    // An empty string back means the save succeeded; otherwise it is the message shown to the
    // user.
    QCOMPARE(window.saveCsv(at("table.csv")), QString());
    QCOMPARE(window.savePlot(LabWindow::RatePlot, at("plot.svg")), QString());
    QCOMPARE(window.savePlot(LabWindow::ThroughputPlot, at("plot.png")), QString());
    for (const char* name : {"table.csv", "plot.svg", "plot.png"}) {
        // After saving, each name is still a link and its target has grown past 100 bytes, so the
        // files were written through the links rather than by replacing them.
        QVERIFY2(fs::is_symlink(folder / name), name);
        QVERIFY2(fs::file_size(folder / "data" / name) > 100, name);
    }
    std::ifstream csv(folder / "data" / "table.csv");
    std::string header;
    std::getline(csv, header);
    // rfind at position 0 checks that the CSV header starts with the series' parameters.
    QVERIFY(header.rfind("k,p,h,N,runs,seed,", 0) == 0);
    // Exactly three entries under data: nothing else is left beside the targets.
    QCOMPARE(std::distance(fs::directory_iterator(folder / "data"), fs::directory_iterator()), 3);
    // An empty file name is refused with this message instead of being written.
    QCOMPARE(window.saveCsv(QString()), QStringLiteral("cannot write: the file name is empty"));
}

ULVAMIR_LAB_TEST_MAIN(LabFailureTest)
#include "LabFailureTest.moc"
