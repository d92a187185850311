// The table model of a storage-repeater grid: one column whose rows the run's repeater holds.
#pragma once

#include <QAbstractTableModel>
#include <cstdint>

#include "Repeaters.h"
#include "Station.h"

// Holds no cells of its own: the row count and version come with each refresh of the
// window, and data() asks the run's repeaters for the one row being painted. A grid of
// millions of rows therefore costs the view's row geometry only.
class SaverModel : public QAbstractTableModel {
    Q_OBJECT
public:
    SaverModel(const ulvamir::Repeaters& repeaters, ulvamir::Station station,
               QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

    // Shows the repeater as a refresh found it: rows added or removed at the end, and every
    // row repainted when its version moved on.
    void update(std::int32_t rows, std::uint64_t version);

private:
    const ulvamir::Repeaters& repeaters_;
    const ulvamir::Station station_;
    int rows_;
    std::uint64_t version_ = 0;
};
