// The rules of integer text written out plainly, as a second opinion on StrToInt.
#include "StrToIntModel.h"

namespace ulvamir::fuzz {

namespace {
// The int32 range, held in 64 bits so that decimalNumber can compare after applying the sign:
// "-2147483648" is accepted, "2147483648" is refused.
constexpr std::int64_t kLowest = -2147483648LL;
constexpr std::int64_t kHighest = 2147483647LL;

// The value of a decimal digit, or -1.
int decimalValue(char16_t c) {
    // A linear search over the ten ASCII digits, so full-width, Arabic-Indic and other digits give
    // -1.
    const std::u16string_view digits = u"0123456789";
    for (std::size_t i = 0; i < digits.size(); ++i)
        if (digits[i] == c)
            return static_cast<int>(i);
    return -1;
}

// The value of a hexadecimal digit in either case, or -1.
int hexValue(char16_t c) {
    const std::u16string_view lower = u"0123456789abcdef";
    const std::u16string_view upper = u"0123456789ABCDEF";
    for (std::size_t i = 0; i < lower.size(); ++i)
        if (lower[i] == c || upper[i] == c)
            return static_cast<int>(i);
    return -1;
}

// Leading zeros are skipped and not counted, so "00000000FF" is valid while nine significant
// digits fail; all zeros give 0. An eighth digit can set the top bit and the value wraps by 2^32:
// "FFFFFFFF" is 4294967295 - 4294967296 = -1, and "80000000" is the lowest int32.
std::optional<std::int32_t> hexNumber(std::u16string_view digits) {
    if (digits.empty())
        return std::nullopt;
    std::int64_t value = 0;
    int significant = 0;
    for (char16_t c : digits) {
        const int d = hexValue(c);
        if (d == -1)
            return std::nullopt;
        if (significant == 0 && d == 0)
            continue; // a leading zero
        significant = significant + 1;
        if (significant == 9)
            return std::nullopt;
        value = value * 16 + d;
    }
    // Eight digits fill 32 bits: the top bit makes the number negative.
    if (value > kHighest)
        value = value - 4294967296LL;
    return static_cast<std::int32_t>(value);
}

// The sign is read by the caller; any other character, a trailing space included, fails. Clamping
// at 10^10 keeps the magnitude out of range after negation too.
std::optional<std::int32_t> decimalNumber(std::u16string_view digits, bool negative) {
    if (digits.empty())
        return std::nullopt;
    std::int64_t magnitude = 0;
    for (char16_t c : digits) {
        const int d = decimalValue(c);
        if (d == -1)
            return std::nullopt;
        magnitude = magnitude * 10 + d;
        if (magnitude > 10000000000LL)
            magnitude = 10000000000LL; // out of range already; keeps 64 bits from overflowing
    }
    const std::int64_t value = negative ? -magnitude : magnitude;
    if (value < kLowest || value > kHighest)
        return std::nullopt;
    return static_cast<std::int32_t>(value);
}
} // namespace

// Only ASCII spaces are skipped, and only before the number. $, x and X are tried before 0x, and
// 0x needs its second character, so "0" alone stays decimal while "0x" with nothing after it
// fails. A sign works only with decimal text: "-$10" fails.
std::optional<std::int32_t> StrToIntModel::convert(std::u16string_view text) {
    std::size_t at = 0;
    while (at < text.size() && text[at] == u' ')
        at = at + 1;
    const std::u16string_view rest = text.substr(at);
    if (rest.empty())
        return std::nullopt;
    const char16_t first = rest[0];
    if (first == u'$')
        return hexNumber(rest.substr(1));
    if (first == u'x')
        return hexNumber(rest.substr(1));
    if (first == u'X')
        return hexNumber(rest.substr(1));
    if (rest.size() >= 2 && first == u'0' && rest[1] == u'x')
        return hexNumber(rest.substr(2));
    if (rest.size() >= 2 && first == u'0' && rest[1] == u'X')
        return hexNumber(rest.substr(2));
    if (first == u'-')
        return decimalNumber(rest.substr(1), true);
    if (first == u'+')
        return decimalNumber(rest.substr(1), false);
    return decimalNumber(rest, false);
}

// Quotes the whole text as given, leading spaces included.
std::u16string StrToIntModel::failureMessage(std::u16string_view text) {
    std::u16string message = u"'";
    message.append(text);
    message.append(u"' is not a valid integer value");
    return message;
}

} // namespace ulvamir::fuzz
