// Text <-> integer conversions used for the run parameters and the results.
#include "Conversions.h"

#include "ConversionError.h"

namespace ulvamir {

namespace {
int hexDigit(char16_t c) {
    if (c >= u'0' && c <= u'9')
        return c - u'0';
    if (c >= u'a' && c <= u'f')
        return c - u'a' + 10;
    if (c >= u'A' && c <= u'F')
        return c - u'A' + 10;
    return -1;
}

bool isDecimalDigit(char16_t c) {
    return c >= u'0' && c <= u'9';
}

// Parses text[i..] as hexadecimal digits only; false when empty, not hex or too large.
bool parseHex(std::u16string_view digits, std::int32_t& out) {
    if (digits.empty())
        return false;
    std::uint32_t value = 0;
    int significant = 0;
    for (char16_t c : digits) {
        const int d = hexDigit(c);
        if (d < 0)
            return false;
        // Leading zeros are not counted, so "$00000000FF" passes while nine non-zero-led digits
        // such as "$123456789" fail; at most 8 significant digits keeps the value within 32 bits.
        if (significant > 0 || d != 0)
            ++significant;
        if (significant > 8)
            return false;
        value = (value << 4) | static_cast<std::uint32_t>(d);
    }
    // Values above 7FFFFFFF wrap here: "$FFFFFFFF" gives -1.
    out = static_cast<std::int32_t>(value);
    return true;
}

bool parseDecimal(std::u16string_view digits, bool negative, std::int32_t& out) {
    if (digits.empty())
        return false;
    std::int64_t value = 0;
    // The negative limit is one larger so that "-2147483648" parses; checking after every digit
    // stops the int64 value long before it could overflow.
    const std::int64_t limit = negative ? 2147483648LL : 2147483647LL;
    for (char16_t c : digits) {
        if (!isDecimalDigit(c))
            return false;
        value = value * 10 + (c - u'0');
        if (value > limit)
            return false;
    }
    out = static_cast<std::int32_t>(negative ? -value : value);
    return true;
}

bool parse(std::u16string_view text, std::int32_t& out) {
    std::size_t i = 0;
    // Only the space character is skipped; nothing is skipped at the end, so a trailing space
    // reaches a digit check and fails.
    while (i < text.size() && text[i] == u' ')
        ++i;
    const std::u16string_view rest = text.substr(i);
    if (rest.empty())
        return false;
    if (rest[0] == u'$' || rest[0] == u'x' || rest[0] == u'X')
        return parseHex(rest.substr(1), out);
    if (rest.size() >= 2 && rest[0] == u'0' && (rest[1] == u'x' || rest[1] == u'X'))
        return parseHex(rest.substr(2), out);
    // The sign must touch the digits: "- 5" and "-$1" fail in parseDecimal.
    if (rest[0] == u'+' || rest[0] == u'-')
        return parseDecimal(rest.substr(1), rest[0] == u'-', out);
    return parseDecimal(rest, false, out);
}
} // namespace

std::int32_t StrToInt(std::u16string_view text) {
    std::int32_t value = 0;
    if (!parse(text, value))
        throw ConversionError(std::u16string(text));
    return value;
}

std::u16string IntToStr(std::int64_t value) {
    std::u16string out;
    const bool negative = value < 0;
    // Negating in unsigned arithmetic gives the magnitude of INT64_MIN (9223372036854775808)
    // without signed overflow.
    std::uint64_t magnitude =
        negative ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    // A do-while so that 0 still yields "0"; digits are prepended, least significant first.
    do {
        out.insert(out.begin(), static_cast<char16_t>(u'0' + magnitude % 10));
        magnitude /= 10;
    } while (magnitude != 0);
    if (negative)
        out.insert(out.begin(), u'-');
    return out;
}

} // namespace ulvamir
