// The worker routine that carries out one whole run of the link simulation.
//
// The protocol, per step of the main loop:
//  - Normal step: each station builds a new block (header "ФАА", the station's next letter k
//    times, check "KK"), pushes the data field into its storage-repeater and sends it; the
//    error pass may mark positions. A receiver that finds an error (errA for A, errB for B)
//    stops logging and, from the next step on, shows "Блокировка". When pending, the steps
//    since the error was found, reaches h - 1, a "Запрос" group is shown and the mode
//    switches to re-request with pending = h.
//  - Re-request step: while pending > 0, both repeaters are rotated by one (pop the oldest,
//    re-store it as the newest) and the popped entry is repeated to the receiver in error,
//    which logs it; the other receiver shows "Блокировка". With pending = 0 the return step
//    restores normal mode, clears both error flags and counts one re-request; it uses no
//    timeline group.
// Stop and pause are seen only at the top of a step, so a step always finishes: a stop
// interrupts the pacer, and the rest of the step is carried out without its delays, leaving
// exactly the display and counters the step would have left. While paused, a granted step
// (RunState::grantStep) is carried out whole, without its delays, and the worker holds again.
//
// The display writes of a step form one batch; in an experiment run on a surface that allows
// it, one batch spans the whole run and each step's end is marked in it. The run is compiled
// once for each surface type the program uses (the shared display, the null surface), so
// that their writes are direct calls, and once for any other surface through its interface.
#include "TransmitLoop.h"

#include <algorithm>
#include <array>
#include <string>

#include "DisplayWords.h"
#include "ErrorModel.h"
#include "NullSurface.h"
#include "RandomSource.h"
#include "SharedDisplay.h"

namespace ulvamir {

namespace {

constexpr std::u16string_view kHeader = u"ФАА";
constexpr std::u16string_view kCheck = u"KK";
static_assert(kHeader.size() + kCheck.size() == RunParameters::blockLength(0));
constexpr std::u16string_view kBlocked = DisplayWords::kBlocked;
constexpr std::u16string_view kRequest = DisplayWords::kRequest;
constexpr std::u16string_view kNormalText = DisplayWords::kNormalMode;
constexpr std::u16string_view kRerequestText = DisplayWords::kRerequestMode;
constexpr std::u16string_view kNoField;

enum class Mode { Normal, Rerequest };

template <class Surface> class Run {
public:
    Run(RunState& state, Surface& surface, Pacer& pacer, const RunParameters& params)
        : state_(state), surface_(surface), pacer_(pacer), N_(params.N()), k_(params.k()),
          h_(params.h()), errors_(params.p()) {}

    void start(std::uint32_t seed) {
        state_.Nres.store(0);
        state_.Nsent.store(0);
        state_.Steps.store(0);
        surface_.setStatus(kLime, kNormalText);
        state_.repeaters.reset(h_, k_);
        surface_.repeatersReset(h_);
        surface_.setProgressMax(N_);
        random_.seed(seed);
        for (std::size_t letter = 0; letter < fields_.size(); ++letter)
            Repeaters::assignField(fields_[letter], static_cast<char16_t>(letter), k_);
        state_.Finished.store(false);
    }

    void loop() {
        const bool longBatches = surface_.longBatches();
        DisplaySurface::Batch batch(surface_, false);
        batch_ = &batch;
        while (sent_ < N_) {
            stepping_ = false;
            if (state_.Paused.load(std::memory_order_relaxed)) {
                batch.end(); // the window shows the run as it stands while paused
                // A step granted while paused is carried out without its demo delays.
                stepping_ = state_.waitWhilePaused([this] { surface_.serveReader(); });
            }
            if (state_.StopRequested.load(std::memory_order_relaxed)) {
                batch.end();
                if (pending_ != 0)
                    state_.Nres.store(++nres_, std::memory_order_relaxed);
                state_.Finished.store(true);
                return;
            }
            batch.begin();
            if (mode_ == Mode::Normal)
                normalStep();
            else
                rerequestStep();
            nextCycle();
            // Only this thread writes the counters; others read them once Finished is set.
            state_.Steps.store(++steps_, std::memory_order_relaxed);
            if (longBatches && state_.NoDelay.load(std::memory_order_relaxed))
                batch.stepEnded();
            else
                batch.end();
        }
        batch.end();
        state_.Finished.store(true);
    }

private:
    int transmitterRow() const { return 3 * cycle_; }
    int receiverRow() const { return 3 * cycle_ + 1; }
    // The timeline group only matters modulo 6, so the counter stays in 0..5.
    void nextCycle() { cycle_ = cycle_ == 5 ? 0 : cycle_ + 1; }
    void previousCycle() { cycle_ = cycle_ == 0 ? 5 : cycle_ - 1; }

    void delay() {
        if (stepping_ || state_.NoDelay.load())
            return;
        batch_->end(); // the window shows the step so far while the worker waits
        pacer_.delay();
        batch_->begin();
    }

    // Builds a whole block (header, the letter k times, check field) in place; the text
    // keeps its storage from step to step.
    void makeBlock(std::u16string& block, char16_t letter) const {
        const auto k = static_cast<std::size_t>(k_);
        block.resize(kHeader.size() + k + kCheck.size());
        char16_t* out = block.data();
        out = std::copy(kHeader.begin(), kHeader.end(), out);
        out = std::fill_n(out, k, letter);
        std::copy(kCheck.begin(), kCheck.end(), out);
    }

    // What a station sends in a repetition: its stored data field and the check field, with
    // the header in front when the partner is the receiver in error.
    void makeRepetition(std::u16string& text, std::u16string_view data, bool withHeader) {
        const std::size_t header = withHeader ? kHeader.size() : 0;
        text.resize(header + data.size() + kCheck.size());
        char16_t* out = text.data();
        if (withHeader)
            out = std::copy(kHeader.begin(), kHeader.end(), out);
        out = std::copy(data.begin(), data.end(), out);
        std::copy(kCheck.begin(), kCheck.end(), out);
    }

    // The data field a repeater row of the given letter holds (empty for 0).
    std::u16string_view fieldOf(char16_t letter) const {
        return letter < fields_.size() ? std::u16string_view(fields_[letter]) : kNoField;
    }

    std::u16string_view dataField(const std::u16string& block) const {
        // Every block handled here is whole, so the field lies inside it.
        return std::u16string_view(block.data() + kHeader.size(), static_cast<std::size_t>(k_));
    }

    void normalStep() {
        const int rT = transmitterRow();
        const int rR = receiverRow();
        // Each block is built whole (header, data field, check field) at once; the data field
        // is the k characters from position 4.
        const auto letterA = static_cast<char16_t>(u'a' + posA_);
        const auto letterB = static_cast<char16_t>(u'A' + posB_);
        makeBlock(blockA_, letterA);
        makeBlock(blockB_, letterB);
        posA_ = (posA_ + 1) % 26;
        posB_ = (posB_ + 1) % 26;
        surface_.setInfo(Station::A, dataField(blockA_));
        surface_.setInfo(Station::B, dataField(blockB_));
        // A data field is its letter k times: the repeaters keep the letter.
        state_.repeaters.push(letterA, letterB);
        surface_.repeatersPushed(dataField(blockA_), dataField(blockB_));
        surface_.setTimelineCell(Station::A, rT, blockA_);
        surface_.setTimelineCell(Station::B, rT, blockB_);
        // The last h new blocks of a run are never corrupted (64-bit: N - h may overflow).
        if (static_cast<std::int64_t>(sent_) < static_cast<std::int64_t>(N_) - h_)
            errors_.pass(random_, blockA_, blockB_, errA_, errB_);
        surface_.setTimelineCell(Station::A, rR, blockB_);
        surface_.setTimelineCell(Station::B, rR, blockA_);
        state_.Nsent.store(++sent_, std::memory_order_relaxed);
        surface_.setProgressPosition(sent_);
        if (!errA_)
            surface_.appendLog(Station::A, dataField(blockB_));
        if (!errB_)
            surface_.appendLog(Station::B, dataField(blockA_));
        // The blocks are not emptied here: the next normal step rebuilds them whole, and
        // keeping their length spares the rebuild a resize.
        if (errA_ || errB_) {
            if (pending_ > 0) {
                if (errA_)
                    surface_.setTimelineCell(Station::A, rR, kBlocked);
                if (errB_)
                    surface_.setTimelineCell(Station::B, rR, kBlocked);
            }
            if (pending_ == static_cast<std::int64_t>(h_) - 1) {
                switchToRerequest();
                return;
            }
            ++pending_;
        }
        delay();
    }

    void switchToRerequest() {
        mode_ = Mode::Rerequest;
        delay();
        nextCycle();
        const int rT = transmitterRow();
        const int rR = receiverRow();
        surface_.setTimelineCell(Station::A, rT, kRequest);
        surface_.setTimelineCell(Station::A, rR, kRequest);
        surface_.setTimelineCell(Station::B, rT, kRequest);
        surface_.setTimelineCell(Station::B, rR, kRequest);
        delay();
        surface_.setStatus(kRed, kRerequestText);
        ++pending_;
    }

    void rerequestStep() {
        if (pending_ == 0) {
            mode_ = Mode::Normal;
            errA_ = false;
            errB_ = false;
            state_.Nres.store(++nres_, std::memory_order_relaxed);
            surface_.setStatus(kLime, kNormalText);
            previousCycle();
            return;
        }
        const int rT = transmitterRow();
        const int rR = receiverRow();
        --pending_;
        // A pop followed by the re-store at row h - 1, the last row: one rotation.
        char16_t letterA = 0, letterB = 0;
        state_.repeaters.rotate(letterA, letterB);
        repeatedA_ = fieldOf(letterA);
        repeatedB_ = fieldOf(letterB);
        surface_.repeatersRepeated(repeatedA_, repeatedB_);
        // The header goes in front of the block repeated to the receiver in error; each
        // station's transmitter row shows the same text its partner's receiver gets.
        makeRepetition(sentA_, repeatedA_, errB_);
        makeRepetition(sentB_, repeatedB_, errA_);
        surface_.setTimelineCell(Station::A, rR, errA_ ? std::u16string_view(sentB_) : kBlocked);
        surface_.setTimelineCell(Station::B, rR, errB_ ? std::u16string_view(sentA_) : kBlocked);
        surface_.setTimelineCell(Station::A, rT, sentA_);
        surface_.setTimelineCell(Station::B, rT, sentB_);
        if (errA_)
            surface_.appendLog(Station::A, repeatedB_);
        if (errB_)
            surface_.appendLog(Station::B, repeatedA_);
        delay();
    }

    RunState& state_;
    Surface& surface_;
    Pacer& pacer_;
    DisplaySurface::Batch* batch_ = nullptr; // the batch of the step in progress
    const std::int32_t N_, k_, h_;
    const ErrorModel errors_;
    RandomSource random_;
    Mode mode_ = Mode::Normal;
    bool errA_ = false, errB_ = false;
    bool stepping_ = false; // the step in progress was granted while paused
    std::int64_t pending_ = 0;
    int cycle_ = 0;
    int posA_ = 0, posB_ = 0;
    std::int32_t sent_ = 0;
    std::int32_t nres_ = 0;
    std::int64_t steps_ = 0;
    std::u16string blockA_, blockB_; // the new blocks of a normal step
    // The data field of every letter a repeater row may hold, made once per run, so that a
    // repetition copies nothing.
    std::array<std::u16string, 128> fields_;
    std::u16string_view repeatedA_, repeatedB_; // the data fields a repetition takes out
    std::u16string sentA_, sentB_;              // what a repetition sends
};

template <class Surface>
void runOn(RunState& state, Surface& surface, const RunParameters& params, Pacer& pacer,
           std::uint32_t seed) {
    Run<Surface> run(state, surface, pacer, params);
    run.start(seed);
    run.loop();
}

} // namespace

void TransmitLoop(RunState& state, DisplaySurface& surface, const RunParameters& params,
                  Pacer& pacer, std::optional<std::uint32_t> seed) {
    const std::uint32_t s = seed ? *seed : RandomSource::timeSeed();
    if (auto* shared = dynamic_cast<SharedDisplay*>(&surface))
        runOn(state, *shared, params, pacer, s);
    else if (auto* none = dynamic_cast<NullSurface*>(&surface))
        runOn(state, *none, params, pacer, s);
    else
        runOn(state, surface, params, pacer, s);
}

} // namespace ulvamir
