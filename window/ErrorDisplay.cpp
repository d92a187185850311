// The standard display of an error: a modal box with the program's name and one OK button.
#include "ErrorDisplay.h"

#include <QApplication>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QWidget>

#include "ErrorMessage.h"

QString ErrorDisplay::caption() {
    return QFileInfo(QCoreApplication::applicationFilePath()).fileName();
}

QString ErrorDisplay::text(const QString& message) {
    if (!message.isEmpty() && message.back() > QLatin1Char('.'))
        return message + QLatin1Char('.');
    return message;
}

std::unique_ptr<QMessageBox> ErrorDisplay::box(const QString& message, QWidget* parent) {
    auto box = std::make_unique<QMessageBox>(QMessageBox::Critical, caption(), text(message),
                                             QMessageBox::Ok, parent);
    box->setObjectName(QString::fromLatin1(kObjectName));
    box->setDefaultButton(QMessageBox::Ok);
    box->setEscapeButton(QMessageBox::Ok);
    // The button keeps its own text whatever language Qt's standard buttons are loaded in.
    box->button(QMessageBox::Ok)->setText(QStringLiteral("OK"));
    return box;
}

void ErrorDisplay::show(const QString& message) {
    box(message, QApplication::activeWindow())->exec();
}

void ErrorDisplay::show(const std::exception& error) {
    show(ErrorMessage::of(error));
}
