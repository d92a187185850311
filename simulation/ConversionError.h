// The error of a text that is not a valid integer.
#pragma once

#include <stdexcept>
#include <string>

namespace ulvamir {

// Thrown by StrToInt; shown by the window's standard error display.
class ConversionError : public std::runtime_error {
public:
    explicit ConversionError(std::u16string text);
    const std::u16string& message() const { return message_; }

private:
    std::u16string message_;
};

} // namespace ulvamir
