// The error of a run parameter that is an integer but has no meaning for a run.
#pragma once

#include <stdexcept>
#include <string>

namespace ulvamir {

// Thrown by RunParameters for a value outside its limits; the window shows it in a warning box.
class ParameterError : public std::runtime_error {
public:
    // The parameter refused, so that a window can word the refusal in its own language.
    enum class Parameter { None, k, N, p, h };

    explicit ParameterError(std::u16string message, Parameter parameter = Parameter::None);
    const std::u16string& message() const { return message_; }
    Parameter parameter() const { return parameter_; }

private:
    std::u16string message_;
    Parameter parameter_;
};

} // namespace ulvamir
