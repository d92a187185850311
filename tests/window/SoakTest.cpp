// Two hundred short runs back to back through the real window: results once each, no growth.
#include <QtTest>

#include <QRandomGenerator>
#include <memory>

#include "MainUnit.h"
#include "ModalWatcher.h"
#include "ProcessMemory.h"
#include "StopUnit.h"

class SoakTest : public QObject {
    Q_OBJECT

private slots:
    void runsBackToBack();
};

namespace {

constexpr int kRuns = 200;
constexpr int kWarmRun = 20; // memory is compared from the end of this run on
// Growth allowed from the 20th run to the 200th. Up to about the 100th run the resident size
// still rises by some hundreds of kB (the logs reach their longest lines, glyphs and widths
// of further letters are cached, the allocator's arenas settle), then it stays within about
// 100 kB for a thousand runs. Leaking 12 kB a run, a fraction of one run's logs, already
// goes past this.
constexpr long kToleranceKb = 2048;

} // namespace

void SoakTest::runsBackToBack() {
    TMainForm form;
    TStopForm stopForm;
    form.setResultsDialog(&stopForm);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    form.ExpRB->setChecked(true);
    ModalWatcher watcher;

    const quint32 seed = QRandomGenerator::global()->generate();
    qInfo("random seed %u", seed);
    QRandomGenerator random(seed);

    long warmKb = 0;
    int stopped = 0;
    for (int run = 1; run <= kRuns; ++run) {
        const int N = random.bounded(1, 3000);
        form.kEdit->setText(QString::number(random.bounded(5, 51)));
        form.NEdit->setText(QString::number(N));
        form.hEdit->setText(QString::number(random.bounded(1, 20)));
        QCOMPARE(watcher.seen.size(), run - 1);
        form.Start->click();
        QVERIFY2(form.running(), qPrintable(QStringLiteral("run %1 did not start").arg(run)));
        // Half the runs get a Stop at a random moment; the end may come first.
        if (random.bounded(2) == 0) {
            ++stopped;
            QTimer::singleShot(random.bounded(6), &form, [&form] {
                if (form.Stop->isEnabled())
                    form.Stop->click();
            });
        }
        QVERIFY2(watcher.waitForBoxes(run),
                 qPrintable(QStringLiteral("no results after run %1").arg(run)));
        QVERIFY(QTest::qWaitFor([&] { return !form.running(); }));
        const ModalWatcher::SeenBox& box = watcher.seen.last();
        QCOMPARE(box.kind, QStringLiteral("results"));
        QVERIFY(box.nsent.toInt() >= 0 && box.nsent.toInt() <= N);
        if (run == kWarmRun)
            warmKb = ProcessMemory::residentKb();
    }
    QCoreApplication::sendPostedEvents(); // any report still queued
    QCOMPARE(watcher.seen.size(), kRuns); // the results once per run, never twice
    QVERIFY(stopped > 0 && stopped < kRuns);

    const long endKb = ProcessMemory::residentKb();
    qInfo("resident after run %d: %ld kB, after run %d: %ld kB", kWarmRun, warmKb, kRuns, endKb);
#if defined(__SANITIZE_ADDRESS__)
    // The sanitizer keeps freed memory in quarantine, so the resident size grows by design;
    // its leak check at exit stands in for this comparison.
    QSKIP("resident size not comparable under AddressSanitizer");
#endif
    QVERIFY(warmKb > 0 && endKb > 0);
    QVERIFY2(endKb - warmKb <= kToleranceKb,
             qPrintable(QStringLiteral("grew by %1 kB").arg(endKb - warmKb)));
}

QTEST_MAIN(SoakTest)
#include "SoakTest.moc"
