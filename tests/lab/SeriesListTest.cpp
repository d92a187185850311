// The lab's series list as a model, without a view: its rows keep the model's rules while
// series come, are renamed, hidden, removed and brought back, and the current series moves
// as a view shows it.
#include <QAbstractItemModelTester>
#include <QItemSelectionModel>
#include <QSignalSpy>
#include <QtTest>

#include <memory>
#include <vector>

#include "SeriesList.h"

using ulvamir::PointResult;

namespace {

std::vector<PointResult> points(int count) {
    std::vector<PointResult> result(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
        result[static_cast<std::size_t>(i)].index = i;
    return result;
}

QStringList names(const std::vector<ShownSeries>& shown) {
    QStringList result;
    for (const ShownSeries& series : shown)
        result << series.name;
    return result;
}

} // namespace

class SeriesListTest : public QObject {
    Q_OBJECT

private slots:
    void rowsShowNamesTicksAndTips();
    void removeMovesTheCurrentAndUndoBringsTheSeriesBack();
    void pointsComingInAreAnnounced();
};

void SeriesListTest::rowsShowNamesTicksAndTips() {
    SeriesList list;
    QAbstractItemModelTester tester(&list, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QSignalSpy shownChanged(&list, &SeriesList::shownChanged);
    const int a = list.add(QStringLiteral("p 99"), points(2), QStringLiteral("/tmp/a.csv"));
    const int b = list.add(QStringLiteral("p 99"), points(3));
    const int c = list.add(QStringLiteral("p 999"), points(1));
    QCOMPARE(shownChanged.count(), 3);
    QCOMPARE(list.rowCount(), 3);
    QCOMPARE(list.ids(), std::vector<int>({a, b, c}));
    QCOMPARE(list.current(), c);
    QCOMPARE(list.selection()->currentIndex().row(), 2);

    const QModelIndex second = list.index(1);
    QCOMPARE(second.data().toString(), QStringLiteral("p 99 (2)")); // a name is never taken twice
    QCOMPARE(second.data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
    QCOMPARE(second.data(Qt::ToolTipRole).toString(), QStringLiteral("p 99"));
    QCOMPARE(list.index(0).data(Qt::ToolTipRole).toString(), QStringLiteral("/tmp/a.csv"));
    QVERIFY(list.flags(second).testFlag(Qt::ItemIsEditable));
    QVERIFY(list.flags(second).testFlag(Qt::ItemIsUserCheckable));
    QCOMPARE(list.points(b).size(), std::size_t(3));
    QVERIFY(list.points(b).begin()->perRun.empty());

    // A name as edited, trimmed; an empty one refused, the old one kept and nothing told.
    QVERIFY(list.setData(second, QStringLiteral("  ошибка 10⁻³ ")));
    QCOMPARE(list.name(b), QStringLiteral("ошибка 10⁻³"));
    shownChanged.clear();
    QVERIFY(!list.setData(second, QStringLiteral(" ")));
    QCOMPARE(second.data(Qt::EditRole).toString(), QStringLiteral("ошибка 10⁻³"));
    QCOMPARE(shownChanged.count(), 0);

    // The ticks choose what the plots draw; a lone series needs no name there.
    QCOMPARE(names(list.shown()),
             QStringList(
                 {QStringLiteral("p 99"), QStringLiteral("ошибка 10⁻³"), QStringLiteral("p 999")}));
    QVERIFY(list.setData(list.index(0), Qt::Unchecked, Qt::CheckStateRole));
    list.setShown(c, false);
    QCOMPARE(shownChanged.count(), 2);
    QVERIFY(!list.isShown(a));
    QCOMPARE(names(list.shown()), QStringList({QString()}));
    QCOMPARE(list.shown().front().points.size(), std::size_t(3));
    QVERIFY(!list.setData(second, 5, Qt::DecorationRole));
}

void SeriesListTest::removeMovesTheCurrentAndUndoBringsTheSeriesBack() {
    SeriesList list;
    QAbstractItemModelTester tester(&list, QAbstractItemModelTester::FailureReportingMode::QtTest);
    const int a = list.add(QStringLiteral("a"), points(1));
    const int b = list.add(QStringLiteral("b"), points(2));
    const int c = list.add(QStringLiteral("c"), points(3));
    std::vector<int> currents;
    connect(&list, &SeriesList::currentChanged, this, [&](int id) { currents.push_back(id); });

    // The current series removed: the one below becomes current and selected, the last one's
    // above.
    list.setShown(b, false);
    list.setCurrent(b);
    currents.clear();
    list.remove(b);
    QCOMPARE(list.ids(), std::vector<int>({a, c}));
    QCOMPARE(list.current(), c);
    QCOMPARE(currents, std::vector<int>({c}));
    QCOMPARE(list.selection()->selectedIndexes(), QModelIndexList({list.index(1)}));
    QVERIFY(list.canUndo());
    QVERIFY(!list.store(b)); // gone from the list; its points go with the undo's copy

    // Brought back in its place, with its name, points and tick, and current.
    QVERIFY(list.undoRemove());
    QCOMPARE(list.ids(), std::vector<int>({a, b, c}));
    QCOMPARE(list.current(), b);
    QCOMPARE(list.name(b), QStringLiteral("b"));
    QCOMPARE(list.points(b).size(), std::size_t(2));
    QVERIFY(!list.isShown(b));
    QVERIFY(!list.canUndo());
    QVERIFY(!list.undoRemove());

    // The last row removed: the one above becomes current. A name taken meanwhile is told
    // apart when the series comes back.
    list.setCurrent(c);
    list.remove(c);
    QCOMPARE(list.current(), b);
    list.add(QStringLiteral("c"));
    QVERIFY(list.undoRemove());
    QCOMPARE(list.ids()[2], c); // in its place, before the one added since
    QCOMPARE(list.name(c), QStringLiteral("c (2)"));

    // The busy (running) series stays; one removed without undo leaves the last undo alone.
    list.setBusy(c);
    list.setCurrent(c);
    QVERIFY(!list.canRemoveCurrent());
    list.remove(c);
    QCOMPARE(list.count(), 4);
    list.setBusy(-1);
    QVERIFY(list.canRemoveCurrent());
    list.remove(b);
    list.remove(c, false);
    QVERIFY(list.undoRemove());
    QCOMPARE(list.name(list.current()), QStringLiteral("b"));

    // Emptied, no series is current.
    for (const int id : list.ids())
        list.remove(id);
    QCOMPARE(list.count(), 0);
    QCOMPARE(list.current(), -1);
    QCOMPARE(currents.back(), -1);
    QVERIFY(!list.canRemoveCurrent());
}

void SeriesListTest::pointsComingInAreAnnounced() {
    SeriesList list;
    auto store = std::make_shared<ulvamir::PointStore>(10);
    const int id = list.add(QStringLiteral("running"), store);
    QSignalSpy before(&list, &SeriesList::pointsAboutToBeInserted);
    QSignalSpy after(&list, &SeriesList::pointsInserted);
    list.pointsArrived(id);
    QCOMPARE(before.count(), 0); // nothing new
    for (const PointResult& point : points(3))
        store->push(point);
    QCOMPARE(list.points(id).size(), std::size_t(0)); // not taken in before told
    list.pointsArrived(id);
    store->push(PointResult{});
    list.pointsArrived(id);
    QCOMPARE(before.count(), 2);
    QCOMPARE(before.at(0), QVariantList({id, 0, 3}));
    QCOMPARE(before.at(1), QVariantList({id, 3, 1}));
    QCOMPARE(after.count(), 2);
    QCOMPARE(list.points(id).size(), std::size_t(4));
    list.pointsArrived(id + 100); // an unknown series: nothing
    QCOMPARE(before.count(), 2);
}

QTEST_GUILESS_MAIN(SeriesListTest)
#include "SeriesListTest.moc"
