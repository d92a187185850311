// A file name as the system knows it: the user's bytes, kept from the command line or a dialog
// to the open call.
#pragma once

#include <QString>

#include <string>

// Qt turns a name into text as UTF-8 and bytes that are not UTF-8 into U+FFFD, which does not
// turn back into the same bytes; so the lab keeps every path as bytes and makes text of it
// only to show it. A name from the command line is taken as given; one from a file dialog is
// the system's encoding of the dialog's text.
class FilePath {
public:
    FilePath() = default;
    FilePath(std::string bytes) : bytes_(std::move(bytes)) {}
    FilePath(const char* bytes) : bytes_(bytes) {}
    FilePath(const QString& name);

    const std::string& bytes() const { return bytes_; }
    bool isEmpty() const { return bytes_.empty(); }
    // The name for a message or a tooltip, control characters and stray bytes escaped.
    QString shown() const;
    // The last part of the name without its last ending ("a.b.csv" -> "a.b"), as shown.
    QString stem() const;
    // Whether the name ends in ending, ASCII letters in either case (".png", ".PNG").
    bool endsWith(const char* ending) const;

private:
    std::string bytes_;
};
