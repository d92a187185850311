// ulvamir-protocols-bench [seconds]: four lanes at top speed in the real protocols window, with
// the lag of the window's event loop and the peak memory measured meanwhile.
//
// The window is built as the program builds it and shown on the offscreen platform, running the
// blocking protocol, stop-and-wait, go-back-N and selective repeat with N = 10^7, h = 1000,
// p = 999, seed 1, at 20 steps a second. Meanwhile it does what a lecture does at scale: jumps
// far (to steps 10^5, 10^6 and 3 * 10^6, each a move of every lane through hundreds of
// thousands of traced steps), scrolls back to early steps (rows made again from checkpoints)
// and follows the clock again, once a second in turn. A repeating 5 ms timer on the window's
// thread measures how late each tick comes, from the moment the window is on screen (shown and
// painted once, as a user sees it before starting) to the end. Prints the steps reached, the
// seconds, the worst, median and mean lag, the peak resident memory, and apart from the lag
// how long the window took to come up (its first paint: fonts loaded, the form laid out).
#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "LaneWorker.h"
#include "ProcessStatus.h"
#include "ProtocolsWindow.h"

namespace {

constexpr int kTickMs = 5;

} // namespace

int main(int argc, char* argv[]) {
    const double seconds = argc > 1 ? std::atof(argv[1]) : 20.0;
    if (!(seconds > 0)) {
        std::fputs("usage: ulvamir-protocols-bench [seconds]\n", stderr);
        return 2;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    QElapsedTimer coming;
    coming.start();
    ProtocolsWindow window;
    window.resize(1600, 1000);
    window.show();
    // On screen: exposed, and the events of its first paint handled.
    while (!window.windowHandle() || !window.windowHandle()->isExposed())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    QCoreApplication::processEvents();
    const double upMs = coming.nsecsElapsed() / 1e6;
    LaneSetup setup;
    setup.N = 10000000;
    setup.h = 1000;
    setup.p = 999;
    setup.seed = 1;

    std::vector<double> lags;
    QElapsedTimer sinceTick, total;
    QTimer ticker;
    ticker.setInterval(kTickMs);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        lags.push_back(std::max(0.0, sinceTick.nsecsElapsed() / 1e6 - kTickMs));
        sinceTick.start();
    });
    // Once a second the next action of a lecture at scale.
    const std::int64_t jumps[] = {100000, 1000000, 3000000};
    int action = 0;
    QTimer actions;
    actions.setInterval(1000);
    QObject::connect(&actions, &QTimer::timeout, [&] {
        switch (action++ % 6) {
        case 0:
            window.goToStep(jumps[(action / 6) % 3]);
            break;
        case 1:
        case 4:
            window.togglePlay();
            break;
        case 2:
            window.showFrom(1 + action * 997);
            break;
        case 3:
            window.showFrom(
                std::max<std::int64_t>(1, window.shown() ? window.shown()->clock / 3 : 1));
            break;
        case 5:
            window.goToStep(window.shown() ? window.shown()->clock + 1000 : 1000);
            break;
        }
    });
    QTimer::singleShot(0, [&] {
        total.start();
        sinceTick.start();
        ticker.start();
        window.start(setup);
        window.setSpeed(LaneWorker::kMaxSpeed);
        window.togglePlay();
        actions.start();
    });
    QTimer::singleShot(static_cast<int>(seconds * 1000), &application, &QCoreApplication::quit);
    const int status = application.exec();
    if (status != 0)
        return status;
    std::vector<double> sorted = lags;
    std::sort(sorted.begin(), sorted.end());
    double sum = 0;
    for (const double lag : lags)
        sum += lag;
    std::printf("clock\t%lld\nseconds\t%.3f\nworst_lag_ms\t%.1f\nmedian_lag_ms\t%.1f\n"
                "mean_lag_ms\t%.2f\npeak_rss_kb\t%ld\nwindow_up_ms\t%.1f\n",
                static_cast<long long>(window.shown() ? window.shown()->clock : -1),
                total.elapsed() / 1000.0, sorted.empty() ? 0.0 : sorted.back(),
                sorted.empty() ? 0.0 : sorted[sorted.size() / 2],
                lags.empty() ? 0.0 : sum / static_cast<double>(lags.size()),
                ProcessStatus::kilobytes("VmHWM"), upMs);
    return 0;
}
