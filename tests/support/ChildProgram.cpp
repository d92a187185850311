// A test binary started again as a child process that plays a program and closes on request.
#include "ChildProgram.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcessEnvironment>
#include <QSocketNotifier>
#include <QTest>
#include <cstdio>
#include <cstring>
#include <unistd.h>

ChildProgram::ChildProgram(const QStringList& arguments, const QStringList& environment) {
    QProcessEnvironment variables = QProcessEnvironment::systemEnvironment();
    // The offscreen platform lets the child create its window without a display.
    variables.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    for (const QString& variable : environment) {
        // Splits at the first '=', so a value may itself contain '='.
        const qsizetype equals = variable.indexOf(QLatin1Char('='));
        variables.insert(variable.left(equals), variable.mid(equals + 1));
    }
    process_.setProcessEnvironment(variables);
    // Starts this same test binary again, with the given arguments choosing what it plays.
    process_.start(QCoreApplication::applicationFilePath(), arguments);
}

ChildProgram::~ChildProgram() {
    // Kills and reaps a child that is still running, so no process outlives the test.
    if (process_.state() != QProcess::NotRunning) {
        process_.kill();
        process_.waitForFinished();
    }
}

bool ChildProgram::waitForReady(int limitMs) {
    return QTest::qWaitFor(
               [&] {
                   // readAllStandardOutput drains the pipe, so the output is collected in output_
                   // across polls.
                   output_ += process_.readAllStandardOutput();
                   return output_.contains("ready\n") || process_.state() == QProcess::NotRunning;
               },
               limitMs) &&
           output_.contains("ready\n");
}

qint64 ChildProgram::closeAndTime(int limitMs) {
    QElapsedTimer closing;
    closing.start();
    process_.write("close\n");
    // The timer starts before the write, so the time includes sending the request.
    if (!process_.waitForFinished(limitMs))
        return -1;
    const qint64 elapsed = closing.elapsed();
    qInfo("exited %lld ms after the close", static_cast<long long>(elapsed));
    return elapsed;
}

QByteArray ChildProgram::errors() {
    // Accumulated because each read drains what the child has written so far.
    errors_ += process_.readAllStandardError();
    return errors_;
}

bool ChildProgram::exitedCleanly(QByteArray* why) {
    *why = errors();
    if (process_.state() != QProcess::NotRunning || process_.exitStatus() != QProcess::NormalExit ||
        process_.exitCode() != 0)
        return false;
    // An exit code of 0 is not enough: a sanitizer report anywhere on the standard error also
    // counts as unclean.
    for (const char* report :
         {"AddressSanitizer", "LeakSanitizer", "ThreadSanitizer", "runtime error:"})
        if (why->contains(report))
            return false;
    return true;
}

void ChildProgram::sayReady() {
    std::printf("ready\n");
    // Flushed because a piped standard output is buffered, and the parent would otherwise not see
    // "ready" until the child exits.
    std::fflush(stdout);
}

void ChildProgram::closeOnRequest(QObject* context, std::function<void()> close) {
    // Parented to context, so the notifier is deleted with it and the slot runs on context's
    // thread.
    auto* input = new QSocketNotifier(STDIN_FILENO, QSocketNotifier::Read, context);
    QObject::connect(input, &QSocketNotifier::activated, context, [input, close] {
        char line[64] = {};
        const ssize_t got = ::read(STDIN_FILENO, line, sizeof line - 1);
        // got <= 0 means end of input or a read error, such as the parent having closed the pipe;
        // the notifier is disabled first so a stream at its end does not call close again.
        if (got <= 0 || std::strncmp(line, "close", 5) == 0) {
            input->setEnabled(false);
            close();
        }
    });
}
