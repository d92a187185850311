// How a file name is shown in a message: the user's bytes, with what would upset a terminal
// escaped.
#pragma once

#include <string>
#include <string_view>

namespace ulvamir {

// A file name is any bytes but '\0'. In a message it is shown as it is, except what a terminal
// would act on or cannot show: control characters (C0, DEL and the C1 range U+0080..U+009F)
// become \n, \t, \r, \e or \xHH (every byte of the character), and bytes that are not UTF-8
// become \xHH. "a\nb.csv" (with a real line end) is shown as a\nb.csv on one line.
class PathText {
public:
    static std::string shown(std::string_view path);
};

} // namespace ulvamir
