// The series the lab window holds: the one running, earlier ones and those opened from files.
#include "SeriesList.h"

#include <QAction>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "ExperimentTexts.h"
#include "ProtocolRegistry.h"

using ulvamir::PointResult;

namespace {

constexpr int kIdRole = Qt::UserRole;

QString protocolName(const ulvamir::Protocol* protocol) {
    return ExperimentTexts::protocol(protocol->nameRu);
}

} // namespace

SeriesList::SeriesList(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("seriesList"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    list_ = new QListWidget;
    list_->setObjectName(QStringLiteral("seriesNames"));
    list_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
    list_->setToolTip(tr("Галочка показывает серию на графиках; двойной щелчок — переименовать"));
    list_->setMinimumHeight(list_->fontMetrics().height() * 5);
    layout->addWidget(list_);
    auto* buttons = new QHBoxLayout;
    remove_ = new QPushButton(tr("Удалить серию"));
    remove_->setObjectName(QStringLiteral("removeSeries"));
    buttons->addWidget(remove_);
    undo_ = new QPushButton(tr("Вернуть"));
    undo_->setObjectName(QStringLiteral("undoRemove"));
    undo_->setToolTip(tr("Вернуть удалённую серию (Ctrl+Z)"));
    undo_->setEnabled(false);
    buttons->addWidget(undo_);
    buttons->addStretch();
    layout->addLayout(buttons);

    auto* removeKey = new QAction(list_);
    removeKey->setShortcut(QKeySequence::Delete);
    removeKey->setShortcutContext(Qt::WidgetShortcut);
    list_->addAction(removeKey);
    const auto removeCurrent = [this] {
        if (current() != -1 && current() != busy_)
            remove(current());
    };
    connect(removeKey, &QAction::triggered, this, removeCurrent);
    auto* undoKey = new QAction(this);
    undoKey->setShortcut(QKeySequence::Undo);
    undoKey->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(undoKey);
    connect(undoKey, &QAction::triggered, this, &SeriesList::undoRemove);
    connect(undo_, &QPushButton::clicked, this, &SeriesList::undoRemove);
    connect(remove_, &QPushButton::clicked, this, removeCurrent);
    connect(list_, &QListWidget::currentItemChanged, this, [this] {
        updateButtons();
        emit currentChanged(current());
    });
    connect(list_, &QListWidget::itemChanged, this, [this](QListWidgetItem* changed) {
        Entry* e = entry(changed->data(kIdRole).toInt());
        if (!e)
            return;
        const QString text = changed->text().trimmed();
        if (text.isEmpty()) { // a name cannot be empty: the old one comes back
            QSignalBlocker block(list_);
            changed->setText(e->name);
            return;
        }
        e->name = text;
        emit shownChanged();
    });
    updateButtons();
}

SeriesList::Entry* SeriesList::entry(int id) const {
    for (const auto& e : entries_)
        if (e->id == id)
            return e.get();
    return nullptr;
}

QListWidgetItem* SeriesList::item(int id) const {
    for (int row = 0; row < list_->count(); ++row)
        if (list_->item(row)->data(kIdRole).toInt() == id)
            return list_->item(row);
    return nullptr;
}

int SeriesList::add(const QString& name, std::vector<PointResult> points, const QString& toolTip) {
    for (PointResult& point : points)
        point.perRun = std::vector<ulvamir::RunCounts>();
    return add(name, std::make_shared<ulvamir::PointStore>(std::move(points)), toolTip);
}

int SeriesList::add(const QString& name, std::shared_ptr<ulvamir::PointStore> store,
                    const QString& toolTip) {
    auto e = std::make_unique<Entry>();
    e->id = nextId_++;
    e->name = uniqueName(name);
    e->count = store->size();
    e->store = std::move(store);
    const int id = e->id;
    entries_.push_back(std::move(e));
    {
        QSignalBlocker block(list_);
        auto* line = new QListWidgetItem(entries_.back()->name, list_);
        line->setData(kIdRole, id);
        line->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable |
                       Qt::ItemIsUserCheckable);
        line->setCheckState(Qt::Checked);
        line->setToolTip(toolTip.isEmpty() ? name : toolTip);
    }
    setCurrent(id);
    emit shownChanged();
    return id;
}

void SeriesList::pointsArrived(int id) {
    Entry* e = entry(id);
    if (!e)
        return;
    const std::size_t now = e->store->size();
    if (now <= e->count)
        return;
    emit pointsAboutToBeInserted(id, static_cast<int>(e->count), static_cast<int>(now - e->count));
    e->count = now;
    emit pointsInserted(id);
}

void SeriesList::remove(int id, bool undoable) {
    QListWidgetItem* line = item(id);
    if (!line || id == busy_)
        return;
    const auto found =
        std::find_if(entries_.begin(), entries_.end(), [id](const auto& e) { return e->id == id; });
    std::unique_ptr<Entry> gone = std::move(*found);
    entries_.erase(found); // before the line goes: the list then makes another line current
    if (undoable) {
        removed_ = std::move(gone);
        removedRow_ = list_->row(line);
        removedShown_ = line->checkState() == Qt::Checked;
        removedTip_ = line->toolTip();
    }
    delete line;
    undo_->setEnabled(removed_ != nullptr);
    if (list_->count() == 0)
        emit currentChanged(-1);
    updateButtons();
    emit shownChanged();
}

bool SeriesList::undoRemove() {
    if (!removed_)
        return false;
    const int id = removed_->id;
    const QString name = uniqueName(removed_->name);
    removed_->name = name;
    entries_.push_back(std::move(removed_));
    undo_->setEnabled(false);
    {
        QSignalBlocker block(list_);
        auto* line = new QListWidgetItem(name);
        line->setData(kIdRole, id);
        line->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable |
                       Qt::ItemIsUserCheckable);
        line->setCheckState(removedShown_ ? Qt::Checked : Qt::Unchecked);
        line->setToolTip(removedTip_);
        list_->insertItem(std::min(removedRow_, list_->count()), line);
    }
    setCurrent(id);
    emit shownChanged();
    return true;
}

void SeriesList::rename(int id, const QString& name) {
    if (QListWidgetItem* line = item(id))
        line->setText(name); // itemChanged keeps the entry's name and tells the plots
}

void SeriesList::setShown(int id, bool shown) {
    if (QListWidgetItem* line = item(id))
        line->setCheckState(shown ? Qt::Checked : Qt::Unchecked);
}

void SeriesList::setBusy(int id) {
    busy_ = id;
    updateButtons();
}

int SeriesList::count() const {
    return list_->count();
}

std::vector<int> SeriesList::ids() const {
    std::vector<int> result;
    for (int row = 0; row < list_->count(); ++row)
        result.push_back(list_->item(row)->data(kIdRole).toInt());
    return result;
}

int SeriesList::current() const {
    const QListWidgetItem* line = list_->currentItem();
    return line ? line->data(kIdRole).toInt() : -1;
}

void SeriesList::setCurrent(int id) {
    if (QListWidgetItem* line = item(id))
        list_->setCurrentItem(line);
}

QString SeriesList::name(int id) const {
    const Entry* e = entry(id);
    return e ? e->name : QString();
}

bool SeriesList::isShown(int id) const {
    const QListWidgetItem* line = item(id);
    return line && line->checkState() == Qt::Checked;
}

ulvamir::PointStore::Range SeriesList::points(int id) const {
    const Entry* e = entry(id);
    return e ? ulvamir::PointStore::Range(e->store.get(), e->count)
             : ulvamir::PointStore::Range(nullptr, 0);
}

std::shared_ptr<const ulvamir::PointStore> SeriesList::store(int id) const {
    const Entry* e = entry(id);
    return e ? e->store : nullptr;
}

std::vector<ShownSeries> SeriesList::shown() const {
    std::vector<ShownSeries> result;
    for (const int id : ids())
        if (isShown(id))
            result.push_back(ShownSeries{name(id), points(id), store(id)});
    if (result.size() == 1)
        result.front().name.clear();
    return result;
}

void SeriesList::updateButtons() {
    remove_->setEnabled(current() != -1 && current() != busy_);
}

QString SeriesList::nameOf(const ulvamir::SeriesPlan& plan) {
    // What sets the series apart in a legend: its protocol unless it is only the simulator's
    // own, and the parameters that take one value; the others are on the axes and in the
    // curves' own names.
    QStringList parts;
    if (plan.protocols.size() > 1)
        parts << tr("%n протоколов", nullptr, static_cast<int>(plan.protocols.size()));
    else if (!plan.protocols.empty() &&
             plan.protocols.front() != &ulvamir::ProtocolRegistry::standard())
        parts << protocolName(plan.protocols.front());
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
                           [&](const auto& e) { return e->name == candidate; });
    };
    QString result = name;
    for (int n = 2; taken(result); ++n)
        result = QStringLiteral("%1 (%2)").arg(name).arg(n);
    return result;
}
