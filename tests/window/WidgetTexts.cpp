// Every text a window shows in its widgets, read from the widgets themselves.
#include "WidgetTexts.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QWidget>

namespace {

// Falls back to the class name when the widget has no object name, so an unnamed QLabel gives
// "QLabel", and unnamed widgets of one class share that prefix.
QString nameOf(const QWidget* widget) {
    return widget->objectName().isEmpty() ? QString::fromLatin1(widget->metaObject()->className())
                                          : widget->objectName();
}

void add(QList<WidgetTexts::Entry>& entries, QWidget* widget, WidgetTexts::Kind kind,
         const QString& what, const QString& text) {
    // Empty texts are dropped here, so callers pass any text unchecked; the key is the widget's
    // name, a dot, then what, for example "Start.text".
    if (!text.isEmpty())
        entries.append({widget, kind, nameOf(widget) + QLatin1Char('.') + what, text});
}

void addWidget(QList<WidgetTexts::Entry>& entries, QWidget* widget) {
    using Kind = WidgetTexts::Kind;
    // Only top-level windows get a title entry; a child's windowTitle is not read.
    if (widget->isWindow())
        add(entries, widget, Kind::Title, QStringLiteral("windowTitle"), widget->windowTitle());
    // The casts below are not exclusive: a widget that matches several of them adds the entries of
    // each.
    if (auto* label = qobject_cast<QLabel*>(widget))
        add(entries, widget, Kind::Text, QStringLiteral("text"), label->text());
    if (auto* button = qobject_cast<QAbstractButton*>(widget))
        add(entries, widget, Kind::Text, QStringLiteral("text"), button->text());
    if (auto* group = qobject_cast<QGroupBox*>(widget))
        add(entries, widget, Kind::Title, QStringLiteral("title"), group->title());
    if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
        add(entries, widget, Kind::Text, QStringLiteral("text"), edit->text());
        add(entries, widget, Kind::Text, QStringLiteral("placeholder"), edit->placeholderText());
    }
    // Each combo item is keyed by its index, e.g. the third item as "item(2)".
    if (auto* combo = qobject_cast<QComboBox*>(widget))
        for (int i = 0; i < combo->count(); ++i)
            add(entries, widget, Kind::Item, QStringLiteral("item(%1)").arg(i), combo->itemText(i));
    if (auto* table = qobject_cast<QTableWidget*>(widget)) {
        // A column without a header item is skipped, so header indexes can have gaps.
        for (int column = 0; column < table->columnCount(); ++column)
            if (const QTableWidgetItem* header = table->horizontalHeaderItem(column))
                add(entries, widget, Kind::Cell, QStringLiteral("header(%1)").arg(column),
                    header->text());
        for (int row = 0; row < table->rowCount(); ++row)
            for (int column = 0; column < table->columnCount(); ++column)
                if (const QTableWidgetItem* item = table->item(row, column)) {
                    // Row 0, column 1 gives "cell(0,1)", and its tooltip "cell(0,1).toolTip".
                    const QString where = QStringLiteral("cell(%1,%2)").arg(row).arg(column);
                    add(entries, widget, Kind::Cell, where, item->text());
                    add(entries, widget, Kind::ToolTip, where + QStringLiteral(".toolTip"),
                        item->toolTip());
                }
    }
    // The widget's own tooltip comes after its type's texts, so it follows them in the list.
    add(entries, widget, Kind::ToolTip, QStringLiteral("toolTip"), widget->toolTip());
    const QList<QAction*> actions = widget->actions();
    for (int i = 0; i < actions.size(); ++i) {
        const QString where = QStringLiteral("action(%1)").arg(i);
        add(entries, widget, Kind::Action, where, actions[i]->text());
        // A tooltip equal to the action's text is not listed a second time.
        if (actions[i]->toolTip() != actions[i]->text())
            add(entries, widget, Kind::ToolTip, where + QStringLiteral(".toolTip"),
                actions[i]->toolTip());
    }
}

} // namespace

QList<WidgetTexts::Entry> WidgetTexts::of(QWidget* root) {
    QList<Entry> entries;
    // The root comes first, then every descendant that findChildren returns, nested ones included.
    addWidget(entries, root);
    for (QWidget* child : root->findChildren<QWidget*>())
        addWidget(entries, child);
    return entries;
}

QStringList WidgetTexts::lines(const QList<Entry>& entries) {
    QStringList lines;
    for (const Entry& entry : entries) {
        QString text = entry.text;
        // Line breaks become the two characters backslash and n, so each entry gives exactly one
        // line.
        text.replace(QLatin1Char('\n'), QStringLiteral("\\n"));
        lines.append(entry.where + QStringLiteral(": ") + text);
    }
    return lines;
}
