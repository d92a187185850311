// The lab's list of series on screen: a list view of the SeriesList, Remove and its undo.
#pragma once

#include <QWidget>

class QListView;
class QPushButton;
class SeriesList;

// Each series is a line: its tick shows or hides it on the plots, its name is edited in place
// (double click or F2), Remove (or Delete) takes the current one away and «Вернуть» (Ctrl+Z)
// brings it back. The view reads and edits the list; it keeps nothing of its own.
class SeriesListView : public QWidget {
    Q_OBJECT
public:
    explicit SeriesListView(SeriesList* list, QWidget* parent = nullptr);

    QListView* view() const { return view_; }
    QPushButton* removeButton() const { return remove_; }
    QPushButton* undoButton() const { return undo_; }

private:
    void removeCurrent();
    void updateButtons();

    SeriesList* list_ = nullptr;
    QListView* view_ = nullptr;
    QPushButton* remove_ = nullptr;
    QPushButton* undo_ = nullptr;
};
