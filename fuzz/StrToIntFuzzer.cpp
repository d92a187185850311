// libFuzzer target: StrToInt must agree with StrToIntModel on every text, message included.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <optional>
#include <string>

#include "ConversionError.h"
#include "Conversions.h"
#include "StrToIntModel.h"
#include "Text.h"

namespace {

// Characters a careless parser might take for spaces, signs, digits, "x" or "$": look-alikes
// from other scripts, full-width and other digits, and code units whose low byte is one of
// the ASCII characters that matter (a conversion that narrows to 8 bits would accept them).
constexpr char16_t kTricky[] = {
    0x00A0, 0x2007, 0x3000, 0x200B, 0xFEFF, 0x2212, 0xFF0B, 0xFF0D, 0xFF10, 0xFF11, 0xFF17,
    0xFF19, 0xFF58, 0xFF04, 0x0660, 0x0669, 0x0966, 0x00B2, 0x00B9, 0x00BD, 0x0430, 0x0410,
    0x0445, 0x0425, 0x043E, 0x041E, 0x0435, 0x0441, 0x0421, 0x0412, 0x0432, 0x0411, 0x0431,
    0x0417, 0x0437, 0x0444, 0x0424, 0x0451, 0x0401, 0x0130, 0x0131, 0x0137, 0x0139, 0x0120,
    0x012B, 0x012D, 0x0124, 0x0178, 0x0158, 0x0146, 0x0446, 0x0461, 0x0230, 0x0378, 0xD800,
    0xDC00, 0xFFFD, 0xFFFF, 0x00FF, 0x0100, 0x0080, 0x0020, 0x0024, 0x0078,
};

// The input as text. A first byte 0xFF: the rest are UTF-16 code units, little-endian.
// Otherwise each byte is one character: ASCII as it is (so that the seeds read as text),
// bytes from 0x80 pick one of the tricky characters.
std::u16string decode(const std::uint8_t* data, std::size_t size) {
    std::u16string text;
    if (size > 0 && data[0] == 0xFF) {
        for (std::size_t i = 1; i + 1 < size; i += 2)
            text.push_back(static_cast<char16_t>(data[i] | (data[i + 1] << 8)));
        return text;
    }
    for (std::size_t i = 0; i < size; ++i) {
        const std::uint8_t b = data[i];
        text.push_back(b < 0x80 ? static_cast<char16_t>(b)
                                : kTricky[(b - 0x80) % std::size(kTricky)]);
    }
    return text;
}

[[noreturn]] void disagree(const std::u16string& text, const char* what) {
    std::fprintf(stderr, "StrToInt disagrees with the model on '%s' (code units:",
                 ulvamir::toUtf8(text).c_str());
    for (char16_t c : text)
        std::fprintf(stderr, " %04X", static_cast<unsigned>(c));
    std::fprintf(stderr, "): %s\n", what);
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::u16string text = decode(data, size);
    const std::optional<std::int32_t> expected = ulvamir::fuzz::StrToIntModel::convert(text);
    std::optional<std::int32_t> actual;
    std::u16string message;
    try {
        actual = ulvamir::StrToInt(text);
    } catch (const ulvamir::ConversionError& e) {
        message = e.message();
    }
    if (expected.has_value() != actual.has_value()) {
        std::string what =
            expected ? "model accepts it as " + std::to_string(*expected) + ", StrToInt refuses it"
                     : "model refuses it, StrToInt gives " + std::to_string(*actual);
        disagree(text, what.c_str());
    }
    if (expected && *expected != *actual) {
        const std::string what =
            "model gives " + std::to_string(*expected) + ", StrToInt " + std::to_string(*actual);
        disagree(text, what.c_str());
    }
    if (!expected && message != ulvamir::fuzz::StrToIntModel::failureMessage(text))
        disagree(text, ("wrong message: " + ulvamir::toUtf8(message)).c_str());
    return 0;
}
