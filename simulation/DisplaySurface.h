// The display elements the worker writes while a run goes on, as a write-only interface.
#pragma once

#include <cstdint>
#include <string_view>

#include "Station.h"

namespace ulvamir {

// The engine only ever writes here and never reads anything back: the protocol's state lives
// in the run (RunState), so a surface may show all of it, some of it, or nothing (every
// operation does nothing unless overridden; see NullSurface). Element names in comments are
// the window's controls (A..., B... by station).
class DisplaySurface {
public:
    static constexpr int kTimelineRows = 18;

    virtual ~DisplaySurface() = default;

    // The writes made while a Batch is held come from one thread and may be made visible
    // together. The worker holds one for each demo step and lets it go around its delays; in
    // an experiment run it holds one for the whole run and marks the end of each step, where
    // the surface may show what was written so far. The batch ends when the object goes,
    // also when an exception leaves the step.
    class Batch {
    public:
        // Begins at once unless begun is false (then at the first begin()).
        explicit Batch(DisplaySurface& surface, bool begun = true) : surface_(surface) {
            if (begun)
                begin();
        }
        ~Batch() { end(); }
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

        void begin() {
            if (held_)
                return;
            surface_.beginBatch();
            held_ = true;
        }
        void end() noexcept {
            if (!held_)
                return;
            held_ = false;
            surface_.endBatch();
        }
        // A whole step has been written: a place where the writes so far may be shown.
        void stepEnded() {
            if (held_)
                surface_.batchStepEnded();
        }

    private:
        DisplaySurface& surface_;
        bool held_ = false;
    };

    // Whether an experiment run may hold one batch over many steps, marking each step's end
    // (Batch::stepEnded); otherwise it holds one batch per step.
    virtual bool longBatches() const { return false; }

    // AGrid/BGrid: cell (1, row) of the station's timeline, row 0..17.
    virtual void setTimelineCell(Station, int /*row*/, std::u16string_view /*text*/) {}

    // Asaver/Bsaver: both storage-repeaters (RunState::repeaters) have just changed in the
    // same way: they were emptied with the given number of rows, an entry was pushed into
    // each as its newest (a for A, b for B), or each one's oldest entry was repeated (taken
    // out and stored again as the newest). The surface reads the repeaters themselves to
    // show them.
    virtual void repeatersReset(std::int32_t /*rows*/) {}
    virtual void repeatersPushed(std::u16string_view /*a*/, std::u16string_view /*b*/) {}
    virtual void repeatersRepeated(std::u16string_view /*a*/, std::u16string_view /*b*/) {}

    // Ainf/Binf: the newest data field.
    virtual void setInfo(Station, std::u16string_view /*text*/) {}

    // Aget/Bget: the log of accepted data fields.
    virtual void appendLog(Station, std::u16string_view /*line*/) {}
    virtual void clearLog(Station) {}

    // StatLable: font colour, then text.
    virtual void setStatus(Rgb /*colour*/, std::u16string_view /*text*/) {}

    // Progress: 0..maximum.
    virtual void setProgressMax(std::int32_t /*maximum*/) {}
    virtual void setProgressPosition(std::int32_t /*position*/) {}

    // Called by the writer while it waits (paused), outside any batch: a surface whose reader
    // asks it for something (SharedDisplay: the repeater rows in sight) answers here.
    virtual void serveReader() {}

protected:
    // Called by Batch only. endBatch must not throw.
    virtual void beginBatch() {}
    virtual void endBatch() noexcept {}
    virtual void batchStepEnded() {}
};

} // namespace ulvamir
