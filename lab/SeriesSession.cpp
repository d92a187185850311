// Runs the lab's series one at a time off the window's thread and reports its progress.
#include "SeriesSession.h"

#include <utility>
#include <vector>

#include "BackgroundPriority.h"

std::optional<double> SeriesSession::Progress::secondsLeft() const {
    if (fraction > 0.005 && seconds > 0.3)
        return seconds * (1 - fraction) / fraction;
    return std::nullopt;
}

SeriesSession::SeriesSession(QObject* parent) : QObject(parent) {
    pollTimer_.setInterval(kPollMs);
    connect(&pollTimer_, &QTimer::timeout, this, &SeriesSession::poll);
}

SeriesSession::~SeriesSession() {
    // The runner's destructor cancels and joins its threads before the session goes away,
    // so no notifier call can come in later.
    runner_.reset();
}

std::shared_ptr<const ulvamir::PointStore> SeriesSession::start(const ulvamir::SeriesPlan& plan,
                                                                int jobs) {
    // Made in full before the running series is touched, so that a refused plan leaves it.
    auto runner = std::make_unique<ulvamir::SeriesRunner>(plan, jobs);
    auto store = std::make_shared<ulvamir::PointStore>(static_cast<std::size_t>(plan.pointCount()));
    runner->setKeepResults(false); // the store keeps the points
    runner->setSink([store](ulvamir::PointResult&& point) {
        BackgroundPriority::applyToThisThread(); // the window first
        point.perRun = std::vector<ulvamir::RunCounts>();
        store->push(std::move(point));
    });
    if (prepare_)
        prepare_(*runner);

    if (runner_) {
        runner_->cancel();
        finish(notifyPending_ != nullptr); // told unless abandoned
    }
    runner_ = std::move(runner);
    store_ = std::move(store);
    // Called on a worker: schedules one poll on this thread unless one is waiting already.
    notifyPending_ = std::make_shared<std::atomic<bool>>(false);
    runner_->setNotifier([this, pending = notifyPending_] {
        if (!pending->exchange(true))
            QMetaObject::invokeMethod(
                this,
                [this, pending] {
                    pending->store(false);
                    if (runner_ && pending == notifyPending_ &&
                        (runner_->done() || sincePoll_.elapsed() >= kQuickestPollMs))
                        poll();
                },
                Qt::QueuedConnection);
    });
    elapsed_.start();
    sincePoll_.start();
    runner_->start();
    pollTimer_.start();
    return store_;
}

void SeriesSession::cancel() {
    if (!runner_)
        return;
    runner_->cancel();
    poll();
}

SeriesSession::Progress SeriesSession::progress() const {
    Progress result;
    if (!runner_)
        return result;
    result.counts = runner_->progress();
    result.seconds = static_cast<double>(elapsed_.elapsed()) / 1000.0;
    const auto& c = result.counts;
    result.fraction =
        c.blocksTotal > 0 ? static_cast<double>(c.blocksDone) / static_cast<double>(c.blocksTotal)
        : c.runsTotal > 0 ? static_cast<double>(c.runsDone) / static_cast<double>(c.runsTotal)
                          : 1.0;
    return result;
}

void SeriesSession::poll() {
    if (!runner_)
        return;
    sincePoll_.start();
    if (runner_->done())
        finish();
    else
        emit progressed(progress());
}

void SeriesSession::abandon() {
    if (!runner_)
        return;
    pollTimer_.stop();
    notifyPending_.reset(); // a poll queued already finds it is not for this series
    runner_->cancel();
}

void SeriesSession::finish(bool report) {
    pollTimer_.stop();
    runner_->wait(); // after a cancel, the workers return within 100 ms
    Outcome outcome;
    outcome.progress = progress();
    outcome.cancelled = runner_->cancelled();
    if (const auto failure = runner_->failure())
        outcome.failure = QString::fromLocal8Bit(failure->c_str());
    runner_.reset();
    store_.reset();
    notifyPending_.reset();
    if (report)
        emit finished(outcome);
}
