// StrToInt and IntToStr: the accepted forms, the refused ones and the error text.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>

#include "ConversionError.h"
#include "Conversions.h"
#include "Text.h"

namespace ulvamir {
namespace {

// Each case pairs an input text with the value it must parse to, or with nullopt when StrToInt
// must throw.
struct StrToIntCase {
    std::u16string text;
    std::optional<std::int32_t> value; // nullopt: must fail
};

class StrToIntTable : public ::testing::TestWithParam<StrToIntCase> {};

// A refused text must raise ConversionError naming the whole input in quotes, both in the UTF-16
// message and in what() as UTF-8. An accepted text is reported through ADD_FAILURE with its value
// shown.
TEST_P(StrToIntTable, ConvertsOrFailsNamingTheWholeText) {
    const StrToIntCase& c = GetParam();
    if (c.value) {
        EXPECT_EQ(StrToInt(c.text), *c.value);
        return;
    }
    try {
        StrToInt(c.text);
        ADD_FAILURE() << "accepted '" << toUtf8(c.text) << "'";
    } catch (const ConversionError& e) {
        EXPECT_EQ(e.message(), u"'" + c.text + u"' is not a valid integer value");
        EXPECT_EQ(std::string(e.what()), "'" + toUtf8(c.text) + "' is not a valid integer value");
    }
}

constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();

// Leading spaces are accepted, but trailing spaces, tabs and inner spaces are not. Only one sign
// is allowed, leading zeros are ignored, and the range is exactly int32. Full-width digits,
// exponents and words are refused.
INSTANTIATE_TEST_SUITE_P(
    Decimal, StrToIntTable,
    ::testing::Values(StrToIntCase{u"0", 0}, StrToIntCase{u"3000", 3000}, StrToIntCase{u"+5", 5},
                      StrToIntCase{u"-5", -5}, StrToIntCase{u"-0", 0}, StrToIntCase{u"   42", 42},
                      StrToIntCase{u" -7", -7}, StrToIntCase{u"0000000000000099", 99},
                      StrToIntCase{u"2147483647", kMax}, StrToIntCase{u"+2147483647", kMax},
                      StrToIntCase{u"-2147483648", kMin}, StrToIntCase{u"2147483648", {}},
                      StrToIntCase{u"-2147483649", {}}, StrToIntCase{u"99999999999999999999", {}},
                      StrToIntCase{u"", {}}, StrToIntCase{u"   ", {}}, StrToIntCase{u"-", {}},
                      StrToIntCase{u"+", {}}, StrToIntCase{u"+-1", {}}, StrToIntCase{u"--1", {}},
                      StrToIntCase{u"- 1", {}}, StrToIntCase{u"5 ", {}}, StrToIntCase{u"12a", {}},
                      StrToIntCase{u"1 000", {}}, StrToIntCase{u"\t5", {}},
                      StrToIntCase{u"1e3", {}}, StrToIntCase{u"５", {}},
                      StrToIntCase{u"пять", {}}));

// Hex takes the prefixes $, x, X, 0x or 0X, and the digits are read as a 32-bit pattern, so
// $80000000 is kMin and $FFFFFFFF is -1. Leading zeros do not count toward the eight digits, but a
// ninth significant digit fails. No sign, space or doubled prefix is allowed.
INSTANTIATE_TEST_SUITE_P(
    Hexadecimal, StrToIntTable,
    ::testing::Values(StrToIntCase{u"$10", 16}, StrToIntCase{u"x1f", 31}, StrToIntCase{u"X1F", 31},
                      StrToIntCase{u"0xAb", 171}, StrToIntCase{u"0X0", 0},
                      StrToIntCase{u"  $a", 10}, StrToIntCase{u"$12345678", 0x12345678},
                      StrToIntCase{u"0x7FFFFFFF", kMax}, StrToIntCase{u"$80000000", kMin},
                      StrToIntCase{u"$FFFFFFFF", -1}, StrToIntCase{u"x0000000000FF", 255},
                      StrToIntCase{u"$00000000FFFFFFFE", -2}, StrToIntCase{u"$123456789", {}},
                      StrToIntCase{u"$", {}}, StrToIntCase{u"x", {}}, StrToIntCase{u"0x", {}},
                      StrToIntCase{u"$G", {}}, StrToIntCase{u"$ 1", {}}, StrToIntCase{u"0x-1", {}},
                      StrToIntCase{u"-$10", {}}, StrToIntCase{u"+0x10", {}},
                      StrToIntCase{u"00x10", {}}, StrToIntCase{u"$10 ", {}},
                      StrToIntCase{u"0x1g", {}}));

// IntToStr takes 64-bit values; the int64 minimum checks that the one value without a positive
// counterpart still prints correctly.
TEST(IntToStr, PlainDecimalWithMinusAndNoGrouping) {
    const std::pair<std::int64_t, std::u16string> cases[] = {
        {0, u"0"},
        {7, u"7"},
        {-7, u"-7"},
        {1000000, u"1000000"},
        {kMax, u"2147483647"},
        {kMin, u"-2147483648"},
        {std::numeric_limits<std::int64_t>::min(), u"-9223372036854775808"}};
    // The streamed value names the failing case in the report.
    for (const auto& [value, text] : cases)
        EXPECT_EQ(IntToStr(value), text) << value;
}

} // namespace
} // namespace ulvamir
