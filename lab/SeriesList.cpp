// The series the lab window holds, as a list model: the one running, earlier ones, opened ones.
#include "SeriesList.h"

#include <QItemSelectionModel>
#include <algorithm>

#include "ExperimentTexts.h"
#include "ProtocolRegistry.h"

using ulvamir::PointResult;

SeriesList::SeriesList(QObject* parent)
    : QAbstractListModel(parent), selection_(new QItemSelectionModel(this, this)) {
    // Any change of the current row is told as the id of the new current series (-1 when none is
    // left), and also as editsChanged, since canRemoveCurrent depends on which row is current.
    connect(selection_, &QItemSelectionModel::currentChanged, this, [this] {
        emit currentChanged(current());
        emit editsChanged();
    });
}

int SeriesList::rowCount(const QModelIndex& parent) const {
    // The list is flat: only the invisible root has rows, so a view asking for the children of any
    // real row gets none.
    return parent.isValid() ? 0 : count();
}

QVariant SeriesList::data(const QModelIndex& index, int role) const {
    // Refuses indexes of other models, rows out of range and indexes with a parent before the
    // vector is indexed.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Entry& e = entries_[static_cast<std::size_t>(index.row())];
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return e.name;
    case Qt::CheckStateRole:
        return e.shown ? Qt::Checked : Qt::Unchecked;
    case Qt::ToolTipRole:
        return e.toolTip;
    default:
        return {};
    }
}

bool SeriesList::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return false;
    Entry& e = entries_[static_cast<std::size_t>(index.row())];
    if (role == Qt::EditRole) {
        // Whitespace is trimmed first, so a name of spaces only counts as empty: "  " is refused
        // and the old name stays.
        const QString text = value.toString().trimmed();
        if (text.isEmpty()) // a name cannot be empty: the old one stays
            return false;
        e.name = text;
        emit dataChanged(index, index, {Qt::DisplayRole, Qt::EditRole});
    } else if (role == Qt::CheckStateRole) {
        // Any state other than Checked, partially checked included, hides the series.
        e.shown = static_cast<Qt::CheckState>(value.toInt()) == Qt::Checked;
        emit dataChanged(index, index, {Qt::CheckStateRole});
    } else {
        return false;
    }
    // Both accepted edits end here, because a name labels the plots' legend just as a tick decides
    // what they draw.
    emit shownChanged();
    return true;
}

Qt::ItemFlags SeriesList::flags(const QModelIndex& index) const {
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable | Qt::ItemIsUserCheckable |
           Qt::ItemNeverHasChildren;
}

int SeriesList::rowOf(int id) const {
    const auto found =
        std::find_if(entries_.begin(), entries_.end(), [id](const Entry& e) { return e.id == id; });
    // A linear search; the first match is the only one, since each id comes from nextId_, which
    // only grows.
    return found == entries_.end() ? -1 : static_cast<int>(found - entries_.begin());
}

const SeriesList::Entry* SeriesList::entry(int id) const {
    const int row = rowOf(id);
    // The pointer points into entries_ and holds only until the next insert or erase.
    return row < 0 ? nullptr : &entries_[static_cast<std::size_t>(row)];
}

void SeriesList::insert(int row, Entry e) {
    const int id = e.id;
    // The row is announced before and after the vector changes, as views need; the new entry then
    // becomes current and selected.
    beginInsertRows({}, row, row);
    entries_.insert(entries_.begin() + row, std::move(e));
    endInsertRows();
    setCurrent(id);
    emit shownChanged();
}

int SeriesList::add(const QString& name, std::vector<PointResult> points, const QString& toolTip) {
    // Per-run counts are dropped before the points go into a store that is shared read-only.
    for (PointResult& point : points)
        point.perRun = std::vector<ulvamir::RunCounts>();
    return add(name, std::make_shared<const ulvamir::PointStore>(std::move(points)), toolTip);
}

int SeriesList::add(const QString& name, std::shared_ptr<const ulvamir::PointStore> store,
                    const QString& toolTip) {
    Entry e;
    e.id = nextId_++;
    // The tool tip falls back to the name as asked: with "Серия" taken, the name becomes "Серия
    // (2)" and the tool tip stays "Серия".
    e.name = uniqueName(name);
    e.toolTip = toolTip.isEmpty() ? name : toolTip;
    // Points already in the store when it is added are taken in at once (all of them for an opened
    // file); later ones come through pointsArrived.
    e.count = store->size();
    e.store = std::move(store);
    const int id = e.id;
    insert(count(), std::move(e));
    return id;
}

void SeriesList::pointsArrived(int id) {
    const int row = rowOf(id);
    if (row < 0)
        return;
    Entry& e = entries_[static_cast<std::size_t>(row)];
    const std::size_t now = e.store->size();
    // Only points stored since the last call are announced: with count 10 and size 14, the first
    // row is 10 and the count is 4. Nothing is emitted when none are new.
    if (now <= e.count)
        return;
    emit pointsAboutToBeInserted(id, static_cast<int>(e.count), static_cast<int>(now - e.count));
    // Updated between the two signals, so receivers of the first still see the old range and those
    // of the second see the new one.
    e.count = now;
    emit pointsInserted(id);
}

void SeriesList::remove(int id, bool undoable) {
    const int row = rowOf(id);
    // Unknown ids and the busy series are ignored. When the only series goes, no other becomes
    // current and current() becomes -1.
    if (row < 0 || id == busy_)
        return;
    // The current series removed, the one below it (else above) becomes current and selected,
    // before the row goes, so that whoever follows the current one never sees it gone.
    if (id == current() && count() > 1)
        selection_->setCurrentIndex(index(row + 1 < count() ? row + 1 : row - 1),
                                    QItemSelectionModel::ClearAndSelect);
    beginRemoveRows({}, row, row);
    Entry gone = std::move(entries_[static_cast<std::size_t>(row)]);
    entries_.erase(entries_.begin() + row);
    endRemoveRows();
    // One removed entry is kept: an undoable removal replaces the one kept before. A removal that
    // is not undoable leaves the kept one as it was.
    if (undoable) {
        removed_ = std::move(gone);
        removedRow_ = row;
    }
    emit editsChanged();
    emit shownChanged();
}

bool SeriesList::undoRemove() {
    if (!removed_)
        return false;
    // The entry keeps its id, tick, store and count.
    Entry e = std::move(*removed_);
    removed_.reset();
    // Renamed again if another series took the name meanwhile.
    e.name = uniqueName(e.name);
    // Clamped when the list has shrunk: removed from row 4, with two rows left, it goes back in at
    // row 2.
    insert(std::min(removedRow_, count()), std::move(e));
    emit editsChanged();
    return true;
}

void SeriesList::rename(int id, const QString& name) {
    const int row = rowOf(id);
    if (row >= 0)
        setData(index(row), name, Qt::EditRole);
}

void SeriesList::setShown(int id, bool shown) {
    const int row = rowOf(id);
    if (row >= 0)
        setData(index(row), shown ? Qt::Checked : Qt::Unchecked, Qt::CheckStateRole);
}

void SeriesList::setBusy(int id) {
    // -1 frees every series; the Remove button follows editsChanged.
    busy_ = id;
    emit editsChanged();
}

bool SeriesList::canRemoveCurrent() const {
    return current() != -1 && current() != busy_;
}

std::vector<int> SeriesList::ids() const {
    std::vector<int> result;
    for (const Entry& e : entries_)
        result.push_back(e.id);
    return result;
}

int SeriesList::current() const {
    const QModelIndex at = selection_->currentIndex();
    // A current index past the last row counts as none.
    return at.isValid() && at.row() < count() ? entries_[static_cast<std::size_t>(at.row())].id
                                              : -1;
}

void SeriesList::setCurrent(int id) {
    const int row = rowOf(id);
    if (row >= 0)
        selection_->setCurrentIndex(index(row), QItemSelectionModel::ClearAndSelect);
}

QString SeriesList::name(int id) const {
    const Entry* e = entry(id);
    return e ? e->name : QString();
}

bool SeriesList::isShown(int id) const {
    const Entry* e = entry(id);
    return e && e->shown;
}

ulvamir::PointStore::Range SeriesList::points(int id) const {
    const Entry* e = entry(id);
    // The range covers only the points taken in, so points stored but not yet announced stay out
    // of the readers' view.
    return e ? ulvamir::PointStore::Range(e->store.get(), e->count)
             : ulvamir::PointStore::Range(nullptr, 0);
}

std::shared_ptr<const ulvamir::PointStore> SeriesList::store(int id) const {
    const Entry* e = entry(id);
    // The shared pointer keeps the store alive for the caller even after the series is removed.
    return e ? e->store : nullptr;
}

std::vector<ShownSeries> SeriesList::shown() const {
    std::vector<ShownSeries> result;
    for (const Entry& e : entries_)
        if (e.shown)
            result.push_back(
                ShownSeries{e.name, ulvamir::PointStore::Range(e.store.get(), e.count), e.store});
    // A lone shown series gets an empty name so that the legend does not label it; two or more
    // keep their names.
    if (result.size() == 1)
        result.front().name.clear();
    return result;
}

QString SeriesList::nameOf(const ulvamir::SeriesPlan& plan) {
    // What sets the series apart in a legend: its protocol unless it is only the simulator's
    // own, and the parameters that take one value; the others are on the axes and in the
    // curves' own names.
    QStringList parts;
    // More than one protocol gives a count; a single protocol is named unless it is the registry's
    // standard one, compared by address; the standard one alone adds nothing.
    if (plan.protocols.size() > 1)
        parts << tr("%n протоколов", nullptr, static_cast<int>(plan.protocols.size()));
    else if (!plan.protocols.empty() &&
             plan.protocols.front() != &ulvamir::ProtocolRegistry::standard())
        parts << ExperimentTexts::protocol(plan.protocols.front()->nameRu);
    // Only parameters with exactly one value are added, in the order p, h, k, N: with p {1, 2}, h
    // {3}, k {5} and N {3000}, the name is "h 3 · k 5 · N 3000".
    const auto one = [&](const QString& symbol, const std::vector<std::int32_t>& list) {
        if (list.size() == 1)
            parts << QStringLiteral("%1 %2").arg(symbol).arg(list.front());
    };
    one(QStringLiteral("p"), plan.p);
    one(QStringLiteral("h"), plan.h);
    one(QStringLiteral("k"), plan.k);
    one(QStringLiteral("N"), plan.N);
    if (parts.isEmpty())
        parts << tr("Серия");
    return parts.join(QStringLiteral(" · "));
}

QString SeriesList::uniqueName(const QString& name) const {
    const auto taken = [this](const QString& candidate) {
        return std::any_of(entries_.begin(), entries_.end(),
                           [&](const Entry& e) { return e.name == candidate; });
    };
    QString result = name;
    // The suffix is always built on the name as asked: with "A" and "A (2)" taken, the result is
    // "A (3)".
    for (int n = 2; taken(result); ++n)
        result = QStringLiteral("%1 (%2)").arg(name).arg(n);
    return result;
}
