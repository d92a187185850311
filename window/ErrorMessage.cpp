// The text an error carries, as the windows show it (Qt Core only, no widgets).
#include "ErrorMessage.h"

#include <QCoreApplication>

#include "ConversionError.h"
#include "ParameterError.h"
#include "RunParameters.h"

namespace {

// A refused run parameter in the window's language; empty for an error of no parameter.
QString parameterRefusal(const ulvamir::ParameterError& error) {
    using Parameter = ulvamir::ParameterError::Parameter;
    using ulvamir::RunParameters;
    switch (error.parameter()) {
    case Parameter::k:
        return QCoreApplication::translate("ErrorMessage",
                                           "Длина поля данных должна быть от %1 до %2 байт")
            .arg(RunParameters::kMinK)
            .arg(RunParameters::kMaxK);
    case Parameter::N:
        return QCoreApplication::translate(
            "ErrorMessage", "Кол-во передаваемых блоков не может быть отрицательным");
    case Parameter::p:
        return QCoreApplication::translate(
            "ErrorMessage", "Параметр, определяющий ошибку, не может быть отрицательным");
    case Parameter::h:
        return QCoreApplication::translate(
                   "ErrorMessage", "Емкость накопителя - повторителя должна быть от %1 до %2")
            .arg(RunParameters::kMinH)
            .arg(RunParameters::kMaxH);
    case Parameter::None:
        break;
    }
    return {};
}

} // namespace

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
    if (const auto* parameter = dynamic_cast<const ulvamir::ParameterError*>(&error)) {
        const QString refusal = parameterRefusal(*parameter);
        return refusal.isEmpty() ? QString::fromStdU16String(parameter->message()) : refusal;
    }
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
    return QCoreApplication::translate("ErrorMessage", "Неизвестная ошибка");
}
