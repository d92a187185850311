// Closes the modal boxes a window test brings up and remembers what each of them showed.
#include "ModalWatcher.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <algorithm>

#include "ErrorDisplay.h"
#include "StopUnit.h"

// Installing the filter on the application routes every object's events through eventFilter for as
// long as the watcher lives.
ModalWatcher::ModalWatcher() {
    qApp->installEventFilter(this);
}

ModalWatcher::~ModalWatcher() {
    qApp->removeEventFilter(this);
}

bool ModalWatcher::waitForBoxes(int n, int limitMs) {
    // qWaitFor keeps the event loop turning, so the timers queued by eventFilter run and fill
    // seen. It returns false if fewer than n boxes arrive within limitMs.
    return QTest::qWaitFor([&] { return seen.size() >= n; }, limitMs);
}

int ModalWatcher::count(const QString& kind) const {
    return static_cast<int>(std::count_if(seen.begin(), seen.end(),
                                          [&](const SeenBox& box) { return box.kind == kind; }));
}

bool ModalWatcher::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Show && watched->isWidgetType()) {
        auto* widget = static_cast<QWidget*>(watched);
        // The main window's results and boxes hold it without modality (DialogGuard).
        const bool dialog = qobject_cast<TStopForm*>(widget) || qobject_cast<QMessageBox*>(widget);
        if (widget->isWindow() && (widget->isModal() || dialog)) {
            // Closed once its showing is complete, as an operator would.
            QPointer<QWidget> modal(widget);
            // The zero timer lets the Show finish first. The QPointer and the visibility check
            // drop a box that is destroyed or hidden before the timer fires, and nothing is
            // recorded for it.
            QTimer::singleShot(0, this, [this, modal] {
                if (modal && modal->isVisible())
                    handle(modal);
            });
        }
    }
    // Returning false passes the Show event on to the widget unchanged.
    return false;
}

void ModalWatcher::handle(QWidget* modal) {
    SeenBox box;
    if (auto* results = qobject_cast<TStopForm*>(modal)) {
        box.kind = QStringLiteral("results");
        box.title = results->windowTitle();
        box.nres = results->NresEdit->text();
        box.nsent = results->NEdit->text();
        seen.append(box);
        // The hook runs before OK is clicked, so a test can act while the results are still up.
        if (whileResultsShown)
            whileResultsShown();
        QTest::mouseClick(results->Button1, Qt::LeftButton);
    } else if (auto* message = qobject_cast<QMessageBox*>(modal)) {
        // Message boxes are told apart only by objectName: ErrorDisplay's name gives "error", and
        // any other name gives "warning".
        box.kind = message->objectName() == QLatin1String(ErrorDisplay::kObjectName)
                       ? QStringLiteral("error")
                       : QStringLiteral("warning");
        box.title = message->windowTitle();
        box.text = message->text();
        box.icon = message->icon();
        for (QAbstractButton* button : message->buttons())
            box.buttons.append(button->text());
        seen.append(box);
        if (QAbstractButton* escape = message->escapeButton())
            escape->click();
        else
            message->close();
    } else {
        // Other windows record just their class name; title, text and the rest stay empty.
        box.kind = QString::fromLatin1(modal->metaObject()->className());
        seen.append(box);
        modal->close();
    }
}
