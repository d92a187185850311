// The text an error carries, as the windows show it (Qt Core only, no widgets).
#include "ErrorMessage.h"

#include "ConversionError.h"
#include "ParameterError.h"

QString ErrorMessage::of(const std::exception& error) {
    if (const auto* conversion = dynamic_cast<const ulvamir::ConversionError*>(&error)) {
        // A value of a thousand digits would make a box as wide as the screen, its text cut
        // off: the box shows the value's beginning.
        const QString text = QString::fromStdU16String(conversion->text());
        const QString shown = text.size() > kLongestValueShown
                                  ? text.left(kLongestValueShown - 1) + QChar(0x2026)
                                  : text;
        return QString::fromStdU16String(
            ulvamir::ConversionError::messageFor(shown.toStdU16String()));
    }
    if (const auto* parameter = dynamic_cast<const ulvamir::ParameterError*>(&error))
        return QString::fromStdU16String(parameter->message());
    return QString::fromUtf8(error.what());
}

QString ErrorMessage::of(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return of(e);
    } catch (...) {
        return unknown();
    }
}

QString ErrorMessage::unknown() {
    return QStringLiteral("Неизвестная ошибка");
}
