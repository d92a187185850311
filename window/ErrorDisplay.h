// The standard display of an error: a modal box with the program's name and one OK button.
#pragma once

#include <QString>
#include <exception>
#include <memory>

class QMessageBox;
class QWidget;

// Shows an error that an event handler did not handle, and lets the program go on.
class ErrorDisplay {
public:
    // The object name of the box, for finding it among the top-level widgets.
    static constexpr const char* kObjectName = "ErrorDisplay";

    // The box's caption: the file name of the running executable.
    static QString caption();
    // The box's text: the message, with a full stop appended when its last character sorts
    // after ".".
    static QString text(const QString& message);
    // The box for a message, not yet shown (for showing it without waiting for it).
    static std::unique_ptr<QMessageBox> box(const QString& message, QWidget* parent = nullptr);

    // Shows the box modally and returns when it is closed.
    static void show(const QString& message);
    static void show(const std::exception& error);
};
