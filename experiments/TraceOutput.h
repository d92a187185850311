// A traced run written out as it goes: one row (csv) or object (json) per event.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "RunCounts.h"
#include "SeriesPlan.h"
#include "TraceSurface.h"

namespace ulvamir {

// A TraceSurface that writes each event of a step where something is sent or an answer comes
// in (steps where a transmitter only waits have no event) to sink, in pieces of bounded size,
// so that a run of any length is written in bounded memory. csv: a header line, then
// step,protocol,direction,block,attempt,hit,action,answer; json: one document, its "events"
// array streamed, the run's counts at the end. The formats are described in
// docs/series-format.md.
class TraceOutput : public TraceSurface {
public:
    enum class Format { Csv, Json };
    using Sink = std::function<void(std::string_view)>;

    // The point traced (its protocol, k, p, h, N and values) and where its hits come from.
    TraceOutput(Format format, const SeriesPoint& point, const RunChannel& channel, Sink sink);

    void step(const TraceStep& event) override;
    // Writes what is left: for json the run's counts and the document's end.
    void finish(const RunCounts& counts);

    static std::string_view name(TraceDirection direction); // "AB", "BA"
    static std::string_view name(ReceiverAction action);    // "accept", ...
    static std::string_view name(AnswerKind kind);          // "ack", "nak", "request"

private:
    void flush(bool always);

    Format format_;
    std::string protocol_;
    std::string repeatsName_; // what the counts call Nres for this protocol
    Sink sink_;
    std::string text_; // written to sink_ once it is large enough
    std::int64_t events_ = 0;
};

} // namespace ulvamir
