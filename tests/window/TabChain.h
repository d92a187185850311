// Helpers shared by the window tests: the tab order of a form, a form's labels.
#pragma once

#include <QLabel>
#include <QStringList>
#include <QWidget>

// Object names of the named widgets Tab visits from first onwards, in order, until it comes
// back. Unnamed widgets are inner parts of a control (the text field of a combo box).
inline QStringList tabChain(QWidget* first) {
    QStringList names;
    QWidget* widget = first;
    do {
        if ((widget->focusPolicy() & Qt::TabFocus) && widget->isEnabled() &&
            !widget->objectName().isEmpty() &&
            !widget->objectName().startsWith(QLatin1String("qt_")))
            names << widget->objectName();
        widget = widget->nextInFocusChain();
    } while (widget && widget != first);
    return names;
}
