// A test binary started again as a child process that plays a program and closes on request.
#pragma once

#include <QByteArray>
#include <QObject>
#include <QProcess>
#include <QStringList>
#include <functional>

// The parent starts the child (the test binary itself, with a flag of the test's own as its
// first argument) on the offscreen platform, waits until the child says "ready" on its standard
// output, then sends "close" on its standard input and times the exit. The child side is the
// two static functions: the child prints "ready" once it is in the state to be closed in, and
// closes its window as the window system's close button does when "close" arrives.
class ChildProgram {
public:
    // Parent side: starts the child with the arguments and the extra environment variables
    // (name=value).
    explicit ChildProgram(const QStringList& arguments, const QStringList& environment = {});
    ~ChildProgram();
    ChildProgram(const ChildProgram&) = delete;
    ChildProgram& operator=(const ChildProgram&) = delete;

    // Runs the event loop until the child has said "ready"; false when it ended first or the
    // limit passed.
    bool waitForReady(int limitMs = 30000);
    // Sends "close" and waits for the exit: the milliseconds from the request to the exit, or
    // -1 when the child did not exit within the limit.
    qint64 closeAndTime(int limitMs = 10000);
    // Whether the child exited normally with status 0 and printed no sanitizer report; if
    // not, why holds what it wrote on its standard error.
    bool exitedCleanly(QByteArray* why);
    // What the child wrote on its standard error so far.
    QByteArray errors();

    // Child side: tells the parent that the child is ready to be closed.
    static void sayReady();
    // Child side: calls close, on the thread of context, when "close" or the end of the input
    // arrives on the standard input.
    static void closeOnRequest(QObject* context, std::function<void()> close);

private:
    QProcess process_;
    QByteArray output_;
    QByteArray errors_;
};
