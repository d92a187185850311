// The error of a run parameter that is an integer but has no meaning for a run.
#pragma once

#include <stdexcept>
#include <string>

namespace ulvamir {

// Thrown by RunParameters for a value outside its limits; the window shows it in a warning box.
class ParameterError : public std::runtime_error {
public:
    explicit ParameterError(std::u16string message);
    const std::u16string& message() const { return message_; }

private:
    std::u16string message_;
};

} // namespace ulvamir
