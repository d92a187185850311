// The table model of a storage-repeater grid: one column whose rows the run's repeater holds.
#include "SaverModel.h"

#include <algorithm>

// rows_ starts at the repeater's row count but never below 1, so an empty repeater still shows one
// empty row; update() keeps the same floor.
SaverModel::SaverModel(const ulvamir::Repeaters& repeaters, ulvamir::Station station,
                       QObject* parent)
    : QAbstractTableModel(parent), repeaters_(repeaters), station_(station),
      rows_(std::max<std::int32_t>(repeaters.view(station).rows, 1)) {}

int SaverModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : rows_;
}

int SaverModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : 1;
}

QVariant SaverModel::data(const QModelIndex& index, int role) const {
    if (role != Qt::DisplayRole || !index.isValid() || index.column() != 0 || index.row() >= rows_)
        return {};
    return QString::fromStdU16String(repeaters_.row(station_, index.row()));
}

void SaverModel::update(std::int32_t rows, std::uint64_t version) {
    // This uses the same floor of 1 as the constructor. Rows are only ever added or removed at the
    // end, so the rows that stay keep their indexes; for example, going from 3 to 5 rows inserts
    // rows 3..4.
    rows = std::max<std::int32_t>(rows, 1);
    if (rows > rows_) {
        beginInsertRows(QModelIndex(), rows_, rows - 1);
        rows_ = rows;
        endInsertRows();
    } else if (rows < rows_) {
        beginRemoveRows(QModelIndex(), rows, rows_ - 1);
        rows_ = rows;
        endRemoveRows();
    }
    // A new version repaints every row with a single dataChanged, because data() reads the
    // repeater live and the model cannot tell which rows changed.
    if (version != version_) {
        version_ = version;
        emit dataChanged(index(0, 0), index(rows_ - 1, 0), {Qt::DisplayRole});
    }
}
