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
    // The text that is not an integer.
    const std::u16string& text() const { return text_; }
    // The message for a text (also for a shortened one, as a window shows it).
    static std::u16string messageFor(std::u16string_view text);

private:
    std::u16string text_;
    std::u16string message_;
};

} // namespace ulvamir
