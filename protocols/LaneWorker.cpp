// The thread that runs the lanes on one step clock and publishes what the window shows.
#include "LaneWorker.h"

#include <QDeadlineTimer>
#include <QMutexLocker>
#include <algorithm>
#include <exception>

#include "BackgroundPriority.h"
#include "LaneRun.h"

namespace {

using Clock = std::chrono::steady_clock;

// A long move goes this many steps a lane at a time, then looks at newer commands and
// publishes its progress at most every kProgressEvery.
constexpr std::int64_t kPiece = 1 << 16;
// A long move publishes progress at most this often, so the window sees it advance without paying
// for a publish after every piece.
constexpr auto kProgressEvery = std::chrono::milliseconds(40);

} // namespace

LaneWorker::LaneWorker(QObject* parent) : QThread(parent) {}

// Under the lock it sets abort_, which makes the wait loop in run() return, and interrupt_, which
// makes a moveTo in progress give way. It then joins the thread before any member it uses is
// destroyed.
LaneWorker::~LaneWorker() {
    {
        QMutexLocker lock(&mutex_);
        abort_ = true;
        interrupt_ = true;
        wake_.wakeOne();
    }
    wait();
}

// Bumping the generation tells run() a new setup is waiting. The new run starts paused, at target
// 0, following the clock. interrupt_ cuts short any move on the old lanes. The thread is started
// only when it is not already running.
void LaneWorker::start(const LaneSetup& setup, const ulvamir::RunChannel& channel) {
    {
        QMutexLocker lock(&mutex_);
        commands_.setup = setup;
        commands_.channel = channel;
        ++commands_.generation;
        commands_.playing = false;
        commands_.target = 0;
        commands_.follow = true;
        changed_ = true;
        interrupt_ = true;
        wake_.wakeOne();
    }
    if (!isRunning())
        QThread::start();
}

// Sets no interrupt, so a move in progress finishes; the wait loop reacts to changed_ on its next
// pass.
void LaneWorker::setPlaying(bool playing) {
    QMutexLocker lock(&mutex_);
    commands_.playing = playing;
    changed_ = true;
    wake_.wakeOne();
}

void LaneWorker::setSpeed(double stepsPerSecond) {
    QMutexLocker lock(&mutex_);
    commands_.speed = std::clamp(stepsPerSecond, kMinSpeed, kMaxSpeed);
    changed_ = true;
    wake_.wakeOne();
}

// Moves relative to the commanded target rather than the clock, with a floor of 0. Example: target
// 5 and delta -7 give 0. The upper bound, the last step, is applied in run().
void LaneWorker::stepBy(int delta) {
    QMutexLocker lock(&mutex_);
    commands_.playing = false;
    commands_.target = std::max<std::int64_t>(0, commands_.target + delta);
    commands_.follow = true;
    changed_ = true;
    interrupt_ = true;
    wake_.wakeOne();
}

void LaneWorker::goTo(std::int64_t step) {
    QMutexLocker lock(&mutex_);
    commands_.playing = false;
    commands_.target = std::max<std::int64_t>(0, step);
    commands_.follow = true;
    changed_ = true;
    interrupt_ = true;
    wake_.wakeOne();
}

// Only alters what gets published, so no interrupt is raised. first is at least 1, and count is
// kept within 1..LaneRun::kRecent.
void LaneWorker::setView(std::int64_t first, int count, bool follow) {
    QMutexLocker lock(&mutex_);
    commands_.first = std::max<std::int64_t>(1, first);
    commands_.count = std::clamp(count, 1, static_cast<int>(LaneRun::kRecent));
    commands_.follow = follow;
    changed_ = true;
    wake_.wakeOne();
}

// Copies the pointer under the lock; the snapshot itself is const, so the window can read it
// without holding the lock.
std::shared_ptr<const LaneSnapshot> LaneWorker::snapshot() const {
    QMutexLocker lock(&mutex_);
    return snapshot_;
}

// With no lanes the loop never runs and the result is 0.
std::int64_t LaneWorker::lastStep() const {
    std::int64_t last = 0;
    for (const auto& lane : lanes_) {
        if (!lane->ended())
            return -1;
        last = std::max(last, lane->at());
    }
    return last;
}

void LaneWorker::run() {
    BackgroundPriority::applyToThisThread(); // the window first
    bool moving = false;                     // a long move was cut short and goes on
    Clock::time_point nextTick;
    bool wasPlaying = false;
    for (;;) {
        Commands commands;
        bool tick = false;
        {
            QMutexLocker lock(&mutex_);
            // Checks abort first; a pending change or an unfinished move skips waiting. While
            // playing without a failure it waits until the next tick, and otherwise it waits until
            // it is woken.
            for (;;) {
                if (abort_)
                    return;
                if (changed_ || moving)
                    break;
                if (commands_.playing && failure_.empty()) {
                    const auto now = Clock::now();
                    if (now >= nextTick) {
                        tick = true;
                        break;
                    }
                    const auto wait =
                        std::chrono::duration_cast<std::chrono::milliseconds>(nextTick - now);
                    // duration_cast truncates, so 1 ms is added to avoid waking just before the
                    // tick and spinning; for example, 499.6 ms becomes 499, and the wait is 500.
                    wake_.wait(&mutex_, QDeadlineTimer(std::max<qint64>(1, wait.count() + 1)));
                } else {
                    wake_.wait(&mutex_);
                }
            }
            // Both flags are cleared under the same lock as the copy below, so any command that
            // arrives afterwards sets them again and is not lost.
            changed_ = false;
            interrupt_ = false;
            if (commands_.setup)
                commands_.playing = false;
            // Each tick advances the target by one step and schedules the next tick one period
            // later; at speed 2 the period is 0.5 s.
            if (tick) {
                ++commands_.target;
                nextTick += std::chrono::duration_cast<Clock::duration>(
                    std::chrono::duration<double>(1.0 / commands_.speed));
                // After a pause in the thread (a long publish), no catching up in a burst.
                if (nextTick < Clock::now())
                    nextTick = Clock::now();
            }
            // When play resumes, the first tick comes one period from now instead of at once.
            if (commands_.playing && !wasPlaying)
                nextTick = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                              std::chrono::duration<double>(1.0 / commands_.speed));
            wasPlaying = commands_.playing;
            commands = commands_;
            // The shared setup is cleared once copied, so lanes are rebuilt only once for each
            // start(); the generation number stays.
            commands_.setup.reset();
        }

        // If building a lane throws, every lane is dropped and the message becomes failure_, which
        // also keeps play from ticking.
        if (commands.setup) {
            lanes_.clear();
            failure_.clear();
            clock_ = 0;
            generation_ = commands.generation;
            try {
                for (const ulvamir::Protocol* protocol : commands.setup->protocols)
                    lanes_.push_back(
                        std::make_unique<LaneRun>(*protocol, *commands.setup, commands.channel));
            } catch (const std::exception& error) {
                lanes_.clear();
                failure_ = error.what();
            }
        }
        if (commands.generation != generation_)
            continue; // a setup consumed earlier is still being built: nothing to move yet

        // Move every lane to the target, a piece at a time, giving way to newer commands.
        std::int64_t target = commands.target;
        // Once every lane has ended, the target cannot pass the slowest lane's last step.
        const std::int64_t known = lastStep();
        if (known >= 0 && target > known)
            target = known;
        moving = false;
        auto published = Clock::now();
        try {
            for (;;) {
                bool all = true;
                for (const auto& lane : lanes_) {
                    const std::int64_t goal =
                        lane->at() < target ? std::min(target, lane->at() + kPiece) : target;
                    lane->moveTo(goal, &interrupt_);
                    all = all && (lane->at() == target || (lane->ended() && lane->at() < target));
                }
                // The clock is the least position among lanes that have not ended short of the
                // target. Example: target 100, lane A at 100, lane B ended at 60, lane C still at
                // 80 gives a clock of 80.
                clock_ = target;
                for (const auto& lane : lanes_)
                    if (!lane->ended() || lane->at() >= target)
                        clock_ = std::min(clock_, lane->at());
                if (all)
                    break;
                // moving stays true, so the outer loop rereads commands without waiting and goes
                // on toward the possibly newer target.
                if (interrupt_.load()) {
                    moving = true;
                    break;
                }
                if (Clock::now() - published >= kProgressEvery) {
                    Commands progress = commands;
                    progress.target = target;
                    publish(progress, true);
                    published = Clock::now();
                }
            }
        } catch (const std::exception& error) {
            failure_ = error.what();
        }
        const std::int64_t last = lastStep();
        if (last >= 0 && clock_ > last)
            clock_ = last; // every lane ended before the target: the clock stops at the end
        {
            QMutexLocker lock(&mutex_);
            // If a newer setup arrived during the move, its freshly reset commands are left alone.
            if (commands_.generation == generation_) {
                if (last >= 0 && commands_.target > last)
                    commands_.target = last;
                // Play stops at the slowest lane's end, and when a run failed.
                if ((last >= 0 && clock_ >= last) || !failure_.empty())
                    commands_.playing = false;
                commands.playing = commands_.playing;
            }
        }
        publish(commands, moving);
    }
}

// The snapshot is built without the lock; only the pointer swap is done under it.
void LaneWorker::publish(const Commands& commands, bool seeking) {
    auto snapshot = std::make_shared<LaneSnapshot>();
    snapshot->generation = generation_;
    snapshot->clock = clock_;
    const std::int64_t last = lastStep();
    snapshot->lastStep = last < 0 ? 0 : last;
    snapshot->playing = commands.playing;
    snapshot->seeking = seeking;
    snapshot->seekTarget = commands.target;
    snapshot->failure = failure_;
    // When following, the rows shown are the last count rows ending at the clock, from step 1 at
    // the earliest. Example: clock 50 and count 30 show 21..50; clock 10 shows 1..10.
    const std::int64_t first =
        commands.follow ? std::max<std::int64_t>(1, clock_ - commands.count + 1) : commands.first;
    snapshot->firstShown = first;
    try {
        for (const auto& lane : lanes_) {
            LaneView view;
            view.counters = lane->counters();
            view.forward = lane->state(false);
            view.backward = lane->state(true);
            view.rows = lane->rows(first, std::min(first + commands.count - 1, clock_));
            snapshot->lanes.push_back(std::move(view));
        }
    } catch (const std::exception& error) {
        snapshot->failure = error.what();
    }
    {
        QMutexLocker lock(&mutex_);
        snapshot_ = std::move(snapshot);
    }
    emit published();
}
