// The four run parameters, read from the texts of the window's input fields.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace ulvamir {

// The texts of the input fields as the operator left them.
struct RunInputs {
    std::u16string N = u"3000";
    std::u16string k = u"5";
    std::u16string p = u"99";
    std::u16string h = u"3";
};

struct RunParameters {
    std::int32_t N = 0; // new blocks each station sends
    std::int32_t k = 0; // data field length in characters
    std::int32_t p = 0; // error parameter
    std::int32_t h = 0; // storage-repeater capacity

    // Converts and checks the texts field by field in the order N, k, p, h: a text that is
    // not an integer throws ConversionError; a negative N, k or p, or an h above maxH (when
    // given), throws ParameterError with a Russian message. The 5..50 rule for k belongs to
    // the Start command.
    static RunParameters parse(const RunInputs& inputs,
                               std::optional<std::int32_t> maxH = std::nullopt);
};

} // namespace ulvamir
