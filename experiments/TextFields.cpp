// A line of text cut into its fields at a separator: lists of values, csv rows.
#include "TextFields.h"

namespace ulvamir {

std::vector<std::string> TextFields::split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::string::size_type from = 0;
    while (true) {
        const auto at = text.find(separator, from);
        parts.push_back(text.substr(from, at == std::string::npos ? std::string::npos : at - from));
        if (at == std::string::npos)
            return parts;
        from = at + 1;
    }
}

} // namespace ulvamir
