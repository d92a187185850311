// The thread that runs the lanes on one step clock and publishes what the window shows.
#pragma once

#include <QMutex>
#include <QThread>
#include <QWaitCondition>
#include <atomic>
#include <chrono>
#include <memory>
#include <optional>
#include <vector>

#include "LaneRows.h"
#include "LaneSetup.h"
#include "RunChannel.h"

class LaneRun;

// The window gives commands (a setup, play and pause, speed, a step forward or back, a step
// to go to, the rows it has in sight) that only set fields under a short lock and wake the
// thread; the thread moves every lane to the clock's step, copies the rows in sight and the
// counters into a LaneSnapshot and publishes it whole, then tells the window by a queued
// signal. The window takes the latest snapshot (a pointer swap under the same lock) and never
// reads a lane; the thread never touches a widget and never waits for the window. A long move
// (a jump to a far step) goes in pieces, publishing its progress, and gives way at once to a
// newer command. The destructor stops the thread and joins it.
class LaneWorker : public QThread {
    Q_OBJECT
public:
    // The fastest and slowest speeds of play, in steps a second.
    static constexpr double kMinSpeed = 0.5, kMaxSpeed = 20;
    static constexpr double kDefaultSpeed = 2;

    explicit LaneWorker(QObject* parent = nullptr);
    ~LaneWorker() override;

    // A new run of every lane from step 0, paused; channel: the setup's seed or losses.
    void start(const LaneSetup& setup, const ulvamir::RunChannel& channel);
    void setPlaying(bool playing);
    void setSpeed(double stepsPerSecond); // clamped to kMinSpeed..kMaxSpeed
    // One step forward or back (pauses); to a step (pauses; clamped to 0..the last step).
    void stepBy(int delta);
    void goTo(std::int64_t step);
    // The rows in sight: `count` rows from `first`, or, when following, the last `count` up to
    // the clock.
    void setView(std::int64_t first, int count, bool follow);

    // The latest snapshot (null before the first).
    std::shared_ptr<const LaneSnapshot> snapshot() const;

signals:
    // A new snapshot is there; sent from the thread, so connected queued.
    void published();

protected:
    void run() override;

private:
    struct Commands {
        std::uint64_t generation = 0;
        std::optional<LaneSetup> setup;
        ulvamir::RunChannel channel;
        bool playing = false;
        double speed = kDefaultSpeed;
        std::int64_t target = 0; // the clock's step to reach
        std::int64_t first = 1;
        int count = 30;
        bool follow = true;
    };

    void publish(const Commands& commands, bool seeking);
    std::int64_t lastStep() const; // the slowest lane's last step, or -1 while one runs on

    mutable QMutex mutex_;
    QWaitCondition wake_;
    Commands commands_;                            // under mutex_
    bool changed_ = false;                         // under mutex_
    bool abort_ = false;                           // under mutex_
    std::atomic<bool> interrupt_{false};           // a newer command waits: a long move gives way
    std::shared_ptr<const LaneSnapshot> snapshot_; // under mutex_

    // The thread's own.
    std::vector<std::unique_ptr<LaneRun>> lanes_;
    std::uint64_t generation_ = 0;
    std::int64_t clock_ = 0;
    std::string failure_;
};
