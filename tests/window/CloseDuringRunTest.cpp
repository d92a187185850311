// Closing the program's window during a run ends the whole process at once and cleanly.
//
// Each case starts this test binary again as a child process that builds the program the way
// main.cpp does (the application object, the main window, then the hidden results dialog)
// and starts a run. Once the run is in the state the case needs, the child says "ready"; the
// test sends "close" on the child's standard input, the child closes its main window as the
// window system's close button does, and the test times from the request to the child's
// exit. The child must exit with status 0 and print no sanitizer report.
#include <QtTest>

#include <QWindow>
#include <cstring>

#include "ChildProgram.h"
#include "MainUnit.h"
#include "SimulatorApplication.h"
#include "StopUnit.h"

namespace {

constexpr const char* kChildFlag = "--program";

// The child: the program's start-up, a run brought to the given state, and the close on
// request.
int runProgram(int argc, char** argv, const QString& mode) {
    SimulatorApplication application(argc, argv);
    application.setDesktopFileName(QStringLiteral("ulvamir"));

    TMainForm mainForm;
    TStopForm stopForm;
    mainForm.setResultsDialog(&stopForm);

    mainForm.show();

    mainForm.NEdit->setText(QStringLiteral("1000000000"));
    if (mode == QLatin1String("demo")) {
        mainForm.DemoRB->setChecked(true);
        mainForm.TrackBar->setValue(1); // five seconds a step
    } else {
        mainForm.ExpRB->setChecked(true);
    }

    QTimer ready;
    ready.setInterval(1);
    QObject::connect(&ready, &QTimer::timeout, [&] {
        // In demo mode the first step's count comes right before its five-second delay.
        const int wanted = mode == QLatin1String("experiment") ? 10000 : 1;
        if (mainForm.runState().Nsent.load() < wanted)
            return;
        ready.stop();
        if (mode == QLatin1String("paused"))
            mainForm.Pause->click();
        ChildProgram::sayReady();
    });
    ChildProgram::closeOnRequest(&mainForm, [&] { mainForm.windowHandle()->close(); });

    QTimer::singleShot(0, &mainForm, [&] {
        mainForm.Start->click();
        ready.start();
    });

    const int result = application.exec();
    return result;
}

} // namespace

class CloseDuringRunTest : public QObject {
    Q_OBJECT

private slots:
    void closeEndsTheProcess_data();
    void closeEndsTheProcess();
};

void CloseDuringRunTest::closeEndsTheProcess_data() {
    QTest::addColumn<QString>("mode");
    QTest::newRow("demo, in the middle of a five-second delay") << "demo";
    QTest::newRow("paused") << "paused";
    QTest::newRow("experiment") << "experiment";
}

void CloseDuringRunTest::closeEndsTheProcess() {
    QFETCH(QString, mode);
    ChildProgram child({QString::fromLatin1(kChildFlag), mode});
    QVERIFY2(child.waitForReady(), child.errors().constData());

    const qint64 elapsed = child.closeAndTime();
    QVERIFY2(elapsed >= 0, "the child did not exit");
    QByteArray errors;
    QVERIFY2(child.exitedCleanly(&errors), errors.constData());
    // How long it took is a figure for the benchmarks, not a condition (a loaded machine may
    // take longer); a child that does not end is caught by closeAndTime's limit.
    qInfo("closed after %lld ms", static_cast<long long>(elapsed));
}

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], kChildFlag) == 0)
        return runProgram(argc, argv, QString::fromLocal8Bit(argv[2]));
    QApplication application(argc, argv);
    CloseDuringRunTest test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "CloseDuringRunTest.moc"
