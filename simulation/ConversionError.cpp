// The error of a text that is not a valid integer.
#include "ConversionError.h"

#include "Text.h"

namespace ulvamir {

namespace {
std::u16string conversionMessage(const std::u16string& text) {
    return u"'" + text + u"' is not a valid integer value";
}
} // namespace

ConversionError::ConversionError(std::u16string text)
    : std::runtime_error(toUtf8(conversionMessage(text))), message_(conversionMessage(text)) {}

} // namespace ulvamir
