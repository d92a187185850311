// A line of text cut into its fields at a separator: lists of values, csv rows.
#pragma once

#include <string>
#include <vector>

namespace ulvamir {

class TextFields {
public:
    // The pieces of text between separators, empty ones kept: "a,,b" -> "a", "", "b"; "" ->
    // one empty piece.
    static std::vector<std::string> split(const std::string& text, char separator);
};

} // namespace ulvamir
