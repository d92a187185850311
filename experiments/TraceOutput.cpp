// A traced run written out as it goes: one row (csv) or object (json) per event.
#include "TraceOutput.h"

#include <nlohmann/json.hpp>

#include "RunChannel.h"

namespace ulvamir {

namespace {
// Each step() flushes only once the buffer reaches 65536 bytes; finish() flushes whatever is left.
constexpr std::size_t kChunk = 1 << 16; // bytes gathered before they go to the sink
} // namespace

// For csv only the header line is buffered. For json the head object is dumped and then left open,
// so events and counts can be appended to the same text.
TraceOutput::TraceOutput(Format format, const SeriesPoint& point, const RunChannel& channel,
                         Sink sink)
    : format_(format), protocol_(point.protocol->id), repeatsName_(point.protocol->repeatsName),
      sink_(std::move(sink)) {
    if (format_ == Format::Csv) {
        text_ = "step,protocol,direction,block,attempt,hit,action,answer\n";
        return;
    }
    nlohmann::ordered_json head;
    head["format"] = "ulvamir-trace";
    head["format_version"] = 1;
    head["program_version"] = ULVAMIR_VERSION;
    head["protocol"] = protocol_;
    head["k"] = point.k;
    head["p"] = point.p;
    head["h"] = point.h;
    head["N"] = point.N;
    // Each of the protocol's parameters becomes a key whose value is taken from the same index of
    // point.values.
    for (std::size_t i = 0; i < point.protocol->parameters.size(); ++i)
        head[std::string(point.protocol->parameters[i].name)] = point.values.values[i];
    // Exactly one of these two names where the hits come from: a losses list or a generator seed.
    if (channel.losses)
        head["losses"] = channel.losses->text();
    else
        head["seed"] = channel.seed;
    // dump(2) ends with "}", and a newline comes before it. "{\n  \"N\": 5\n}" loses both and
    // becomes "{\n  \"N\": 5", ready for ",\n  \"events\": [".
    std::string text = head.dump(2);
    text.pop_back(); // the closing brace: the events and the counts follow
    while (!text.empty() && text.back() == '\n')
        text.pop_back();
    text_ = text + ",\n  \"events\": [";
}

std::string_view TraceOutput::name(TraceDirection direction) {
    return direction == TraceDirection::AtoB ? "AB" : "BA";
}

std::string_view TraceOutput::name(ReceiverAction action) {
    switch (action) {
    case ReceiverAction::None:
        return "none";
    case ReceiverAction::Accept:
        return "accept";
    case ReceiverAction::Buffer:
        return "buffer";
    case ReceiverAction::Discard:
        return "discard";
    case ReceiverAction::Block:
        return "block";
    }
    // Reached only for a value outside the enumerators.
    return "none";
}

std::string_view TraceOutput::name(AnswerKind kind) {
    switch (kind) {
    case AnswerKind::Ack:
        return "ack";
    case AnswerKind::Nak:
        return "nak";
    case AnswerKind::Request:
        return "request";
    }
    return "ack";
}

// In csv every answer of the step goes into one field, e.g. "nak 3 ack 4". In json only the first
// answer is written.
void TraceOutput::step(const TraceStep& e) {
    if (e.block < 0 && e.answers.empty())
        return; // the transmitter waits and nothing comes in
    const bool sent = e.block >= 0;
    if (format_ == Format::Csv) {
        std::string answers;
        for (const TraceAnswer& a : e.answers)
            answers += (answers.empty() ? "" : " ") + std::string(name(a.kind)) + " " +
                       std::to_string(a.block);
        text_ += std::to_string(e.step) + ',' + protocol_ + ',' + std::string(name(e.direction)) +
                 ',' + (sent ? std::to_string(e.block) : "") + ',' +
                 (sent ? std::to_string(e.attempt) : "") + ',' + (e.hit ? "1" : "0") + ',' +
                 std::string(name(e.action)) + ',' + answers + '\n';
    } else {
        // events_ decides whether a comma separator comes before this object.
        text_ += events_ == 0 ? "\n    {" : ",\n    {";
        text_ += "\"step\": " + std::to_string(e.step) + ", \"protocol\": \"" + protocol_ +
                 "\", \"direction\": \"" + std::string(name(e.direction)) +
                 "\", \"block\": " + (sent ? std::to_string(e.block) : "null") +
                 ", \"attempt\": " + (sent ? std::to_string(e.attempt) : "null") +
                 ", \"hit\": " + (e.hit ? "true" : "false") + ", \"action\": \"" +
                 std::string(name(e.action)) + "\", \"answer\": ";
        if (e.answers.empty())
            text_ += "null}";
        else
            text_ += "{\"kind\": \"" + std::string(name(e.answers.front().kind)) +
                     "\", \"block\": " + std::to_string(e.answers.front().block) + "}}";
    }
    ++events_;
    flush(false);
}

void TraceOutput::finish(const RunCounts& counts) {
    // With no events the array is closed right after "[", giving "[]". The counts' first key is
    // the protocol's own name for Nres.
    if (format_ == Format::Json)
        text_ += std::string(events_ == 0 ? "]" : "\n  ]") + ",\n  \"counts\": {\"" + repeatsName_ +
                 "\": " + std::to_string(counts.Nres) +
                 ", \"Nsent\": " + std::to_string(counts.Nsent) +
                 ", \"steps\": " + std::to_string(counts.steps) + "}\n}\n";
    flush(true);
}

// With always set, any non-empty remainder is written. An empty buffer never reaches the sink.
void TraceOutput::flush(bool always) {
    if (text_.empty() || (!always && text_.size() < kChunk))
        return;
    sink_(text_);
    text_.clear();
}

} // namespace ulvamir
