// The lab's list of series on screen: a list view of the SeriesList, Remove and its undo.
#include "SeriesListView.h"

#include <QAction>
#include <QHBoxLayout>
#include <QListView>
#include <QPushButton>
#include <QVBoxLayout>

#include "SeriesList.h"

SeriesListView::SeriesListView(SeriesList* list, QWidget* parent) : QWidget(parent), list_(list) {
    setObjectName(QStringLiteral("seriesList"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    view_ = new QListView;
    view_->setObjectName(QStringLiteral("seriesNames"));
    view_->setModel(list_);
    // The view shares the list's own selection model, so clicking a row makes that series the
    // list's current one.
    view_->setSelectionModel(list_->selection());
    view_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
    view_->setToolTip(tr("Галочка показывает серию на графиках; двойной щелчок — переименовать"));
    view_->setMinimumHeight(view_->fontMetrics().height() * 5);
    layout->addWidget(view_);
    auto* buttons = new QHBoxLayout;
    remove_ = new QPushButton(tr("Удалить серию"));
    remove_->setObjectName(QStringLiteral("removeSeries"));
    buttons->addWidget(remove_);
    undo_ = new QPushButton(tr("Вернуть"));
    undo_->setObjectName(QStringLiteral("undoRemove"));
    undo_->setToolTip(tr("Вернуть удалённую серию (Ctrl+Z)"));
    buttons->addWidget(undo_);
    buttons->addStretch();
    layout->addLayout(buttons);

    auto* removeKey = new QAction(view_);
    removeKey->setShortcut(QKeySequence::Delete);
    // Delete acts only while the list view has focus, so the key pressed in another widget removes
    // no series.
    removeKey->setShortcutContext(Qt::WidgetShortcut);
    view_->addAction(removeKey);
    connect(removeKey, &QAction::triggered, this, &SeriesListView::removeCurrent);
    connect(remove_, &QPushButton::clicked, this, &SeriesListView::removeCurrent);
    auto* undoKey = new QAction(this);
    undoKey->setShortcut(QKeySequence::Undo);
    // Ctrl+Z works anywhere in this widget and its children; it calls undoRemove directly and
    // drops its result.
    undoKey->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(undoKey);
    connect(undoKey, &QAction::triggered, list_, &SeriesList::undoRemove);
    connect(undo_, &QPushButton::clicked, list_, &SeriesList::undoRemove);
    // The buttons follow editsChanged, which is emitted when the current series, the busy one or
    // the kept removal changes; the first call sets them for the list as it is now.
    connect(list_, &SeriesList::editsChanged, this, &SeriesListView::updateButtons);
    updateButtons();
}

void SeriesListView::removeCurrent() {
    // The Delete action is never disabled, so the same check as the button's is made here.
    if (list_->canRemoveCurrent())
        list_->remove(list_->current());
}

void SeriesListView::updateButtons() {
    remove_->setEnabled(list_->canRemoveCurrent());
    undo_->setEnabled(list_->canUndo());
}
