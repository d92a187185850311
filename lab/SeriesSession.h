// Runs the lab's series one at a time off the window's thread and reports its progress.
#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QTimer>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>

#include "PointStore.h"
#include "SeriesPlan.h"
#include "SeriesRunner.h"

// A series runs on a SeriesRunner's threads, at a lower priority than the thread the session
// lives on, and stores its points (without their per-run counts: the plots and the table
// need only the statistics) in a PointStore made for it. Nothing here waits for the workers
// while they run: a notifier posts one queued call at a time (coalesced) when a point
// finishes, and a timer polls every kPollMs; either reports progress() through `progressed`,
// and the session's end through `finished`, on the session's thread. It holds no widget, so
// a window only shows what it reports.
class SeriesSession : public QObject {
    Q_OBJECT
public:
    // Finished points are taken every 100 ms, and sooner when the runner says points are
    // ready, but not more often than every 20 ms: points may finish a hundred thousand a
    // second, and a report for each would keep the window from doing anything else.
    static constexpr int kPollMs = 100;
    static constexpr qint64 kQuickestPollMs = 20;

    // Where a series stands: its runner's counts, how long it has run, and what share of its
    // work is done (by blocks, else by runs).
    struct Progress {
        ulvamir::SeriesRunner::Progress counts;
        double seconds = 0;
        double fraction = 0;
        // The time left, estimated from the share done so far; none until enough is done for
        // an estimate to mean something.
        std::optional<double> secondsLeft() const;
    };

    // How a series ended. Cancelled also when it failed; failure then says why (a worker's
    // error).
    struct Outcome {
        bool cancelled = false;
        QString failure;
        Progress progress;
    };

    explicit SeriesSession(QObject* parent = nullptr);
    // Cancels the running series and joins its workers (within 100 ms); no report follows.
    ~SeriesSession() override;

    // Starts a series of the plan on `jobs` threads (0: one per core) and returns its store;
    // a series still running is cancelled first and reports its end (`finished`, cancelled)
    // before the new one starts, so one series at a time runs. A plan the runner refuses
    // starts nothing and throws what the runner threw (std::exception), the series running
    // before left going.
    std::shared_ptr<const ulvamir::PointStore> start(const ulvamir::SeriesPlan& plan, int jobs);
    // Makes the workers stop within 100 ms; the end is reported once they have returned.
    // The points finished before stay in the store.
    void cancel();
    // Makes the workers stop and reports nothing more of this series (a window closing); they
    // are joined when the session goes.
    void abandon();

    bool running() const { return runner_ != nullptr; }
    // The running series' store; none between series.
    std::shared_ptr<const ulvamir::PointStore> store() const { return store_; }
    Progress progress() const;

    // Called with each new runner before it starts; tests use it to make a worker fail.
    void setRunnerPreparation(std::function<void(ulvamir::SeriesRunner&)> prepare) {
        prepare_ = std::move(prepare);
    }

signals:
    // The series goes on: points may have been stored since the last report.
    void progressed(const SeriesSession::Progress& progress);
    // The series ended: every worker has returned and every point it finished is in the
    // store (the last ones may have come since the last `progressed`). Reported once per
    // series.
    void finished(const SeriesSession::Outcome& outcome);

private:
    void poll();
    void finish(bool report = true);

    std::unique_ptr<ulvamir::SeriesRunner> runner_;
    std::shared_ptr<ulvamir::PointStore> store_;
    std::function<void(ulvamir::SeriesRunner&)> prepare_;
    // Whether a queued poll waits already; one per series, so that a call queued by an
    // earlier series' worker never polls a later one.
    std::shared_ptr<std::atomic<bool>> notifyPending_;
    QTimer pollTimer_;
    QElapsedTimer elapsed_;
    QElapsedTimer sincePoll_;
};
