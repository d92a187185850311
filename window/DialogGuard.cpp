// Keeps input away from a window while one of its dialogs is open, as modality would.
#include "DialogGuard.h"

#include <QApplication>
#include <QEvent>

DialogGuard::DialogGuard(QWidget* window) : QObject(window), window_(window) {
    qApp->installEventFilter(this);
}

DialogGuard::~DialogGuard() {
    qApp->removeEventFilter(this);
}

bool DialogGuard::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::ContextMenu:
        break;
    default:
        return false;
    }
    if (!holding() || !watched->isWidgetType() ||
        static_cast<QWidget*>(watched)->window() != window_)
        return false;
    if (event->type() == QEvent::ShortcutOverride)
        event->accept(); // taken: no shortcut of the window fires either
    if (event->type() == QEvent::MouseButtonPress) {
        dialog_->raise();
        dialog_->activateWindow();
    }
    return true;
}
