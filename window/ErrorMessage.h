// The text an error carries, as the windows show it (Qt Core only, no widgets).
#pragma once

#include <QString>
#include <exception>

class ErrorMessage {
public:
    // The program's own errors keep their UTF-16 text; any other std::exception gives its
    // what() read as UTF-8.
    static QString of(const std::exception& error);
    // The same for a caught exception of any type; one that is no std::exception has no
    // text of its own and gives unknown().
    static QString of(const std::exception_ptr& error);
    static QString unknown();
};
