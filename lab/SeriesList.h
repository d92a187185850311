// The series the lab window holds: the one running, earlier ones and those opened from files.
#pragma once

#include <QWidget>
#include <memory>
#include <vector>

#include "PointStore.h"
#include "SeriesChart.h"
#include "SeriesPlan.h"
#include "SeriesResult.h"

class QListWidget;
class QListWidgetItem;
class QPushButton;

// Each series is a line of the list: its tick shows or hides it on the plots, its name is
// edited in place (double click or F2), and Remove takes it away. The current line is the
// series the table shows. A series keeps its points in point order as they come in.
class SeriesList : public QWidget {
    Q_OBJECT
public:
    explicit SeriesList(QWidget* parent = nullptr);

    // Adds a series at the end, shown and current; returns its id (never reused). Its points
    // are kept without their per-run counts (the plots and the table need only the
    // statistics).
    int add(const QString& name, std::vector<ulvamir::PointResult> points = {},
            const QString& toolTip = {});
    // Adds a series whose points are in a store (opened from a file), or still coming into it
    // (a running series: its runner stores them; the list takes in those that come when told
    // by pointsArrived).
    int add(const QString& name, std::shared_ptr<ulvamir::PointStore> store,
            const QString& toolTip = {});
    // Takes in the points stored since the last call; the new rows are announced before and
    // after, as a table model announces its rows.
    void pointsArrived(int id);
    // Takes a series away; the last one taken away by the user (undoable) can be brought back
    // by undoRemove (the «Вернуть» button, Ctrl+Z), with its name, points and place.
    void remove(int id, bool undoable = true);
    // Brings back the series removed last; false when there is none.
    bool undoRemove();
    void rename(int id, const QString& name);
    void setShown(int id, bool shown);
    // The series that may not be removed (the running one), or -1.
    void setBusy(int id);

    int count() const;
    std::vector<int> ids() const; // in the list's order
    int current() const;          // -1 when the list is empty
    void setCurrent(int id);
    QString name(int id) const;
    bool isShown(int id) const;
    // The points the list has taken in, in point order (none for an unknown id).
    ulvamir::PointStore::Range points(int id) const;
    // Their store, shared: it stays valid for the holder after the series is removed. The
    // one copy of a series' points is its store; the table and the plots read it.
    std::shared_ptr<const ulvamir::PointStore> store(int id) const;
    // The shown series for the plots, in the list's order; named when more than one is shown.
    std::vector<ShownSeries> shown() const;

    QListWidget* listWidget() const { return list_; }
    QPushButton* removeButton() const { return remove_; }
    QPushButton* undoButton() const { return undo_; }

    // A short name of a series by what sets it apart in a legend: «Возврат на N · h 3 · k 5 ·
    // N 3000» (the protocol unless only the simulator's own runs, and the parameters that
    // take one value).
    static QString nameOf(const ulvamir::SeriesPlan& plan);
    // The name itself when no series has it yet, else with « (2)», « (3)»… after it.
    QString uniqueName(const QString& name) const;

signals:
    // The series shown on the plots changed: a tick, a name, a series removed or added.
    void shownChanged();
    // Another series became current (-1: none is left).
    void currentChanged(int id);
    // Points of series id are about to take the rows first … first + count - 1 of its point
    // list; pointsInserted follows once they are there.
    void pointsAboutToBeInserted(int id, int first, int count);
    void pointsInserted(int id);

private:
    struct Entry {
        int id = 0;
        QString name;
        std::shared_ptr<ulvamir::PointStore> store;
        std::size_t count = 0; // points taken in
    };
    Entry* entry(int id) const;
    QListWidgetItem* item(int id) const;
    void updateButtons();

    QListWidget* list_ = nullptr;
    QPushButton* remove_ = nullptr;
    QPushButton* undo_ = nullptr;
    // The series removed last, its row and whether it was shown, for undoRemove.
    std::unique_ptr<Entry> removed_;
    int removedRow_ = 0;
    bool removedShown_ = true;
    QString removedTip_;
    std::vector<std::unique_ptr<Entry>> entries_;
    int nextId_ = 1;
    int busy_ = -1;
};
