// The text an error carries, as the windows show it (Qt Core only, no widgets).
#pragma once

#include <QString>
#include <exception>

class ErrorMessage {
public:
    // The characters of a value that is not an integer shown in its message, the last of
    // them an ellipsis when the value is longer.
    static constexpr int kLongestValueShown = 40;

    // The program's own errors keep their UTF-16 text (a value that is not an integer
    // shortened to kLongestValueShown characters), a refused run parameter worded in the
    // window's language (in Russian the engine's very text); any other std::exception gives
    // its what() read as UTF-8.
    static QString of(const std::exception& error);
    // The same for a caught exception of any type; one that is no std::exception has no
    // text of its own and gives unknown().
    static QString of(const std::exception_ptr& error);
    static QString unknown();
};
