// The series the lab window holds, as a list model: the one running, earlier ones, opened ones.
#pragma once

#include <QAbstractListModel>
#include <memory>
#include <optional>
#include <vector>

#include "PlotLayout.h"
#include "PointStore.h"
#include "SeriesPlan.h"
#include "SeriesResult.h"

class QItemSelectionModel;

// One row per series, in the list's order: its name (shown and edited, never empty), its tick
// (shown on the plots or not) and its tool tip. The current row, kept by the list's own
// selection model (which a view shares), is the series the table shows. A series keeps its
// points in point order as they come in; the last one taken away by the user can be brought
// back. Series are named by ids, which are never reused.
class SeriesList : public QAbstractListModel {
    Q_OBJECT
public:
    explicit SeriesList(QObject* parent = nullptr);

    // The model's side: the name for display and edit, the tick, the tool tip.
    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    // A name is taken trimmed, and refused when empty; a tick shows or hides the series.
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // The current row; a view of the list shares it (QAbstractItemView::setSelectionModel).
    QItemSelectionModel* selection() const { return selection_; }

    // Adds a series at the end, shown and current; returns its id. Its points are kept
    // without their per-run counts (the plots and the table need only the statistics).
    int add(const QString& name, std::vector<ulvamir::PointResult> points = {},
            const QString& toolTip = {});
    // Adds a series whose points are in a store (opened from a file), or still coming into it
    // (a running series: its runner stores them; the list takes in those that come when told
    // by pointsArrived).
    int add(const QString& name, std::shared_ptr<const ulvamir::PointStore> store,
            const QString& toolTip = {});
    // Takes in the points stored since the last call; the new rows are announced before and
    // after, as a table model announces its rows.
    void pointsArrived(int id);
    // Takes a series away (not the busy one); the last one taken away undoably can be brought
    // back by undoRemove, with its name, points, tick and place.
    void remove(int id, bool undoable = true);
    // Brings back the series removed last; false when there is none.
    bool undoRemove();
    bool canUndo() const { return removed_.has_value(); }
    void rename(int id, const QString& name);
    void setShown(int id, bool shown);
    // The series that may not be removed (the running one), or -1.
    void setBusy(int id);
    // Whether the current series may be removed.
    bool canRemoveCurrent() const;

    int count() const { return static_cast<int>(entries_.size()); }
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
    // What can be removed or brought back changed (canRemoveCurrent, canUndo).
    void editsChanged();
    // Points of series id are about to take the rows first … first + count - 1 of its point
    // list; pointsInserted follows once they are there.
    void pointsAboutToBeInserted(int id, int first, int count);
    void pointsInserted(int id);

private:
    struct Entry {
        int id = 0;
        QString name;
        QString toolTip;
        bool shown = true;
        std::shared_ptr<const ulvamir::PointStore> store;
        std::size_t count = 0; // points taken in
    };
    int rowOf(int id) const; // -1 for an unknown id
    const Entry* entry(int id) const;
    void insert(int row, Entry entry);

    std::vector<Entry> entries_; // in the list's order
    QItemSelectionModel* selection_ = nullptr;
    // The series removed last and its row, for undoRemove.
    std::optional<Entry> removed_;
    int removedRow_ = 0;
    int nextId_ = 1;
    int busy_ = -1;
};
