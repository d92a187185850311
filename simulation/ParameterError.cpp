// The error of a run parameter that is an integer but has no meaning for a run.
#include "ParameterError.h"

#include "Text.h"

namespace ulvamir {

ParameterError::ParameterError(std::u16string message, Parameter parameter)
    : std::runtime_error(toUtf8(message)), message_(std::move(message)), parameter_(parameter) {}

} // namespace ulvamir
