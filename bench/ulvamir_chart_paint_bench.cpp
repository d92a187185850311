// ulvamir-chart-paint-bench [frames]: the cost of one repaint of the protocols window's chart,
// drawn as the screen draws it (texts from a cache) and as a file draws it (plain text).
//
// Four lanes (blocking, stop-and-wait, go-back-N, selective repeat), N = 10^7, h = 1000,
// p = 999, seed 1, 25 rows with their head lines, in a 1600 x 1000 image, as the window shows
// them while it follows the clock: each frame is one step further, so that one new row comes
// in at the bottom and the others move up. Prints, for each way, the median and mean thread
// processor time of a frame, which other processes on the machine change much less than the
// wall time.
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <vector>

#include "ChartPainter.h"
#include "ChartTextCache.h"
#include "LanePicture.h"

namespace {

double threadMs() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

constexpr int kRows = 25;
constexpr std::int64_t kFirst = 2000;

} // namespace

int main(int argc, char* argv[]) {
    const int frames = argc > 1 ? std::atoi(argv[1]) : 200;
    if (frames < 1) {
        std::fputs("usage: ulvamir-chart-paint-bench [frames]\n", stderr);
        return 2;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    LaneSetup setup;
    setup.N = 10000000;
    setup.h = 1000;
    setup.p = 999;
    setup.seed = 1;
    const std::optional<ChartPicture> all =
        LanePicture::compute(setup, kFirst, kFirst + frames + kRows);
    if (!all)
        return 1;
    const auto frame = [&](int f) {
        ChartPicture picture;
        picture.first = kFirst + f;
        picture.last = picture.first + kRows - 1;
        picture.h = setup.h;
        picture.current = picture.last;
        for (const ChartLane& lane : all->lanes) {
            ChartLane shown = lane;
            shown.rows.clear();
            for (const LaneRow& row : lane.rows)
                if (row.step >= picture.first && row.step <= picture.last)
                    shown.rows.push_back(row);
            // Head lines as long as the window's, their counters changing every step.
            shown.headLines = {
                QStringLiteral("шаг %1 · доставлено %2 · повторов %3")
                    .arg(picture.last)
                    .arg(picture.last - 7)
                    .arg(f / 3),
                QStringLiteral("η = 0,99%1 · теория 0,995").arg(f % 10),
                QStringLiteral("подтверждено %1 · в пути: 1 2 3 4 5 6 7 8 9 10 11 12 … · "
                               "следующий %2")
                    .arg(f)
                    .arg(f + 1000),
                QStringLiteral("приёмник ждёт %1").arg(f)};
            picture.lanes.push_back(std::move(shown));
        }
        return picture;
    };
    QImage image(1600, 1000, QImage::Format_ARGB32_Premultiplied);
    for (const bool screen : {true, false}) {
        ChartTextCache cache;
        std::vector<double> times;
        for (int f = 0; f < frames; ++f) {
            const ChartPicture picture = frame(f);
            const double start = threadMs();
            QPainter painter(&image);
            ChartPainter::paint(painter, QRectF(image.rect()), picture, ChartPainter::Style(),
                                screen ? &cache : nullptr);
            painter.end();
            times.push_back(threadMs() - start);
        }
        double sum = 0;
        for (const double t : times)
            sum += t;
        std::sort(times.begin(), times.end());
        std::printf("%s_median_ms\t%.2f\n%s_mean_ms\t%.2f\n", screen ? "screen" : "file",
                    times[times.size() / 2], screen ? "screen" : "file",
                    sum / static_cast<double>(times.size()));
    }
    return 0;
}
