// Closes the modal boxes a window test brings up and remembers what each of them showed.
#include "ModalWatcher.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <algorithm>

#include "ErrorDisplay.h"
#include "StopUnit.h"

ModalWatcher::ModalWatcher() {
    timer_.setInterval(5);
    connect(&timer_, &QTimer::timeout, this, &ModalWatcher::poll);
    timer_.start();
}

bool ModalWatcher::waitForBoxes(int n, int limitMs) {
    return QTest::qWaitFor([&] { return seen.size() >= n; }, limitMs);
}

int ModalWatcher::count(const QString& kind) const {
    return static_cast<int>(std::count_if(seen.begin(), seen.end(),
                                          [&](const SeenBox& box) { return box.kind == kind; }));
}

void ModalWatcher::poll() {
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal || !modal->isVisible())
        return;
    SeenBox box;
    if (auto* results = qobject_cast<TStopForm*>(modal)) {
        box.kind = QStringLiteral("results");
        box.title = results->windowTitle();
        box.nres = results->NresEdit->text();
        box.nsent = results->NEdit->text();
        seen.append(box);
        if (whileResultsShown)
            whileResultsShown();
        QTest::mouseClick(results->Button1, Qt::LeftButton);
    } else if (auto* message = qobject_cast<QMessageBox*>(modal)) {
        box.kind = message->objectName() == QLatin1String(ErrorDisplay::kObjectName)
                       ? QStringLiteral("error")
                       : QStringLiteral("warning");
        box.title = message->windowTitle();
        box.text = message->text();
        box.icon = message->icon();
        seen.append(box);
        if (QAbstractButton* escape = message->escapeButton())
            escape->click();
        else
            message->close();
    } else {
        box.kind = QString::fromLatin1(modal->metaObject()->className());
        seen.append(box);
        modal->close();
    }
}
