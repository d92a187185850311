// ulvamir-lab-bench [lab options]: a series through the real lab window, with the lag of the
// window's event loop measured meanwhile.
//
// The lab window is built as the program builds it, shown on the offscreen platform, and its
// form filled from the options given (those of ulvamir-lab, such as --p 0:99999 --N 10 --runs
// 1), and painted once. A repeating 5 ms timer on the window's thread measures how late each
// of its ticks comes from Start until the series has finished and its last points are drawn. Prints
// the points, the seconds, the worst, median and mean lag, and the peak resident memory.
#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "LabCommandLine.h"
#include "LabWindow.h"
#include "ProcessStatus.h"
#include "SeriesForm.h"

namespace {

constexpr int kTickMs = 5;

} // namespace

int main(int argc, char* argv[]) {
    LabCommandLine commandLine;
    if (!commandLine.parse(argc, argv)) {
        std::fputs(commandLine.error().c_str(), stderr);
        return 2;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    LabWindow window(LabWindow::Memory::Untouched);
    window.form()->setFromOptions(commandLine.texts());
    window.show();
    // Painted once before Start, as a window is by the time a person presses Start: the first
    // paint (fonts, every widget) is not part of a series.
    QCoreApplication::processEvents();
    window.repaint();

    std::vector<double> lags;
    QElapsedTimer sinceTick, total;
    QTimer ticker;
    ticker.setInterval(kTickMs);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        lags.push_back(std::max(0.0, sinceTick.nsecsElapsed() / 1e6 - kTickMs));
        sinceTick.start();
    });
    bool finished = false;
    QObject::connect(&window, &LabWindow::seriesFinished, [&] {
        finished = true;
        // One more tick after the last redraw, then the end.
        QTimer::singleShot(2 * kTickMs, &application, &QCoreApplication::quit);
    });
    QTimer::singleShot(0, [&] {
        total.start();
        sinceTick.start();
        ticker.start();
        if (!window.start()) {
            std::fputs("ulvamir-lab-bench: the series did not start\n", stderr);
            QCoreApplication::exit(1);
        }
    });
    const int status = application.exec();
    if (status != 0 || !finished)
        return status != 0 ? status : 1;
    std::vector<double> sorted = lags;
    std::sort(sorted.begin(), sorted.end());
    double sum = 0;
    for (const double lag : lags)
        sum += lag;
    std::printf("points\t%zu\nseconds\t%.3f\nworst_lag_ms\t%.1f\nmedian_lag_ms\t%.1f\n"
                "mean_lag_ms\t%.2f\npeak_rss_kb\t%ld\n",
                window.points().size(), total.elapsed() / 1000.0,
                sorted.empty() ? 0.0 : sorted.back(),
                sorted.empty() ? 0.0 : sorted[sorted.size() / 2],
                lags.empty() ? 0.0 : sum / static_cast<double>(lags.size()),
                ProcessStatus::kilobytes("VmHWM"));
    return 0;
}
