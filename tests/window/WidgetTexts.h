// Every text a window shows in its widgets, read from the widgets themselves.
#pragma once

#include <QList>
#include <QString>

class QWidget;

// Walks a window and every widget in it, in the order they were made, and lists what a person
// can read: window titles, labels, buttons, group titles, fields, list items, table cells and
// headers, tooltips and the texts of the widgets' actions (context menus).
class WidgetTexts {
public:
    enum class Kind { Title, Text, Item, Cell, ToolTip, Action };
    struct Entry {
        QWidget* widget = nullptr;
        Kind kind = Kind::Text;
        QString where; // "Start.text", "PGrid.cell(0,1)", "MainForm.action(2)"
        QString text;
    };

    // Every non-empty text of root and its descendants.
    static QList<Entry> of(QWidget* root);
    // The entries as lines "where: text", a line break in a text written as "\n".
    static QStringList lines(const QList<Entry>& entries);
};
