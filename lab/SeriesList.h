// The series the lab window holds: the one running, earlier ones and those opened from files.
#pragma once

#include <QWidget>
#include <memory>
#include <vector>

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

    // Adds a series at the end, shown and current; returns its id (never reused).
    int add(const QString& name, std::vector<ulvamir::PointResult> points = {},
            const QString& toolTip = {});
    // Adds finished points to a series, each at its place in point order, without their
    // per-run counts (the plots and the table need only the statistics).
    void addPoints(int id, const std::vector<ulvamir::PointResult>& points);
    void remove(int id);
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
    const std::vector<ulvamir::PointResult>& points(int id) const;
    // The shown series for the plots, in the list's order; named when more than one is shown.
    std::vector<ShownSeries> shown() const;

    QListWidget* listWidget() const { return list_; }
    QPushButton* removeButton() const { return remove_; }

    // A short name of a series by its parameters: «p 99…99999 (10) · h 3 · k 5 · N 3000 ·
    // 10 прогонов»; a list of up to three values is written out.
    static QString nameOf(const ulvamir::SeriesPlan& plan);

signals:
    // The series shown on the plots changed: a tick, a name, a series removed or added.
    void shownChanged();
    // Another series became current (-1: none is left).
    void currentChanged(int id);

private:
    struct Entry {
        int id = 0;
        QString name;
        std::vector<ulvamir::PointResult> points;
    };
    Entry* entry(int id) const;
    QListWidgetItem* item(int id) const;
    void updateButtons();

    QListWidget* list_ = nullptr;
    QPushButton* remove_ = nullptr;
    std::vector<std::unique_ptr<Entry>> entries_;
    int nextId_ = 1;
    int busy_ = -1;
};
