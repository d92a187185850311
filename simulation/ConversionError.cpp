// The error of a text that is not a valid integer.
#include "ConversionError.h"

#include "Text.h"

namespace ulvamir {

std::u16string ConversionError::messageFor(std::u16string_view text) {
    std::u16string message = u"'";
    message.append(text);
    message.append(u"' is not a valid integer value");
    return message;
}

ConversionError::ConversionError(std::u16string text)
    : std::runtime_error(toUtf8(messageFor(text))), text_(std::move(text)),
      message_(messageFor(text_)) {}

} // namespace ulvamir
