// ulvamir-window-bench N k p h: one experiment-mode run through the real main window, timed.
//
// The window, the results dialog and the application are built as the program builds them,
// shown on the offscreen platform. A repeating 5 ms timer on the window's thread measures how
// late each of its ticks comes (the event loop's lag) from the Start click until the results
// dialog is up (so that time is known to within one tick); the same timer closes the dialog,
// or a box refusing the parameters, which ends the benchmark with status 1. Prints the run's
// counters, the time from the Start click to the results dialog, the worst and the mean lag, and
// the peak resident memory.
#include <QElapsedTimer>
#include <QMessageBox>
#include <QTimer>
#include <algorithm>
#include <cstdio>

#include "MainUnit.h"
#include "ProcessStatus.h"
#include "SimulatorApplication.h"
#include "StopUnit.h"

namespace {

constexpr int kTickMs = 5;
constexpr int kSettleMs = 500;

} // namespace

int main(int argc, char* argv[]) {
    if (argc != 5) {
        std::fprintf(stderr, "usage: ulvamir-window-bench N k p h\n");
        return 2;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    SimulatorApplication application(argc, argv);

    TMainForm mainForm;
    TStopForm stopForm;
    mainForm.setResultsDialog(&stopForm);
    mainForm.show();

    mainForm.NEdit->setText(QString::fromLocal8Bit(argv[1]));
    mainForm.kEdit->setText(QString::fromLocal8Bit(argv[2]));
    mainForm.pComboBox->setEditText(QString::fromLocal8Bit(argv[3]));
    mainForm.hEdit->setText(QString::fromLocal8Bit(argv[4]));
    mainForm.ExpRB->setChecked(true);

    QElapsedTimer sinceStart;
    QElapsedTimer sinceTick;
    qint64 runNs = -1;
    qint64 worstLagNs = 0;
    qint64 totalLagNs = 0;
    qint64 ticks = 0;
    QString nres, nsent;
    bool resultsSeen = false;

    QTimer ticker;
    ticker.setTimerType(Qt::PreciseTimer);
    ticker.setInterval(kTickMs);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        if (!resultsSeen) {
            const qint64 lag = std::max<qint64>(0, sinceTick.nsecsElapsed() - kTickMs * 1000000LL);
            worstLagNs = std::max(worstLagNs, lag);
            totalLagNs += lag;
            ++ticks;
        }
        sinceTick.start();
        if (!resultsSeen && stopForm.isVisible()) {
            runNs = sinceStart.nsecsElapsed();
            resultsSeen = true;
            nres = stopForm.NresEdit->text();
            nsent = stopForm.NEdit->text();
            stopForm.Button1->click();
        }
        for (auto* refusal : mainForm.findChildren<QMessageBox*>())
            if (refusal->isVisible()) {
                std::fprintf(stderr, "%s\n", qPrintable(refusal->text()));
                refusal->close();
                application.exit(1);
            }
        if (resultsSeen && !mainForm.running())
            application.quit();
    });

    // The operator clicks Start in a window already on the screen: its first painting, with
    // the fonts loaded and the texts laid out, is not part of the run.
    QTimer::singleShot(kSettleMs, &mainForm, [&] {
        sinceTick.start();
        ticker.start();
        sinceStart.start();
        mainForm.Start->click();
    });

    const int result = application.exec();
    if (result != 0)
        return result;
    std::printf("Nres=%s\nNsent=%s\nseconds=%.6f\nworst_lag_ms=%.3f\nmean_lag_ms=%.3f\n"
                "ticks=%lld\npeak_rss_kb=%ld\n",
                qPrintable(nres), qPrintable(nsent), runNs / 1e9, worstLagNs / 1e6,
                ticks ? totalLagNs / 1e6 / ticks : 0.0, static_cast<long long>(ticks),
                ProcessStatus::kilobytes("VmHWM"));
    return 0;
}
