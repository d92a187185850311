// The largest repeater capacity through the real window: a whole run, and its grids scrolled.
#include <QtTest>

#include <QScrollBar>
#include <QTableView>
#include <memory>

#include "MainUnit.h"
#include "ProgramWindows.h"
#include "StopUnit.h"

class LargeRepeaterTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void largestCapacityRunsAndScrolls();
    void capacityAboveTheLargestIsRefused();

private:
    std::unique_ptr<ProgramWindows> windows_;
    TMainForm* form_ = nullptr;
    ModalWatcher* watcher_ = nullptr;
};

namespace {

constexpr int kH = 10000000;
constexpr int kN = 100000;

// The data field of new block number i (from 1) of a station whose letters start at first.
QString dataField(int i, char16_t first) {
    return QString(5, QChar(static_cast<char16_t>(first + (i - 1) % 26)));
}

} // namespace

void LargeRepeaterTest::initTestCase() {
    windows_ = std::make_unique<ProgramWindows>();
    form_ = windows_->form();
    watcher_ = windows_->watcher();
    QVERIFY(QTest::qWaitForWindowExposed(form_));
}

void LargeRepeaterTest::cleanupTestCase() {
    windows_.reset();
    form_ = nullptr;
    watcher_ = nullptr;
}

void LargeRepeaterTest::largestCapacityRunsAndScrolls() {
    form_->kEdit->setText(QStringLiteral("5"));
    form_->NEdit->setText(QString::number(kN));
    form_->pComboBox->setEditText(QStringLiteral("99"));
    form_->hEdit->setText(QString::number(kH));
    form_->Start->click();
    QVERIFY(watcher_->waitForBoxes(1, 120000));
    const ModalWatcher::SeenBox box = watcher_->seen.last();
    QCOMPARE(box.kind, QStringLiteral("results"));
    QCOMPARE(box.nsent, QString::number(kN));
    // Every block is among the last h of the run, which are never corrupted.
    QCOMPARE(box.nres, QStringLiteral("0"));
    QVERIFY(QTest::qWaitFor([&] { return !form_->running(); }));

    // N pushes into h rows: the first block landed in row h - N, the newest in the last row,
    // and the rows above h - N were never written.
    for (QTableView* grid : {form_->Asaver, form_->Bsaver}) {
        const char16_t first = grid == form_->Asaver ? u'a' : u'A';
        QAbstractItemModel* model = grid->model();
        QCOMPARE(model->rowCount(), kH);

        grid->scrollToBottom();
        QCoreApplication::processEvents();
        QCOMPARE(grid->verticalScrollBar()->value(), grid->verticalScrollBar()->maximum());
        const int bottomRow = grid->rowAt(grid->viewport()->height() - 1);
        QCOMPARE(bottomRow, kH - 1);
        QCOMPARE(grid->indexAt(QPoint(1, grid->viewport()->height() - 1)).data().toString(),
                 dataField(kN, first));
        QCOMPARE(model->index(kH - kN, 0).data().toString(), dataField(1, first));
        QCOMPARE(model->index(kH - kN - 1, 0).data().toString(), QString());
        QVERIFY(grid->visualRect(model->index(kH - 1, 0)).isValid());

        grid->scrollToTop();
        QCoreApplication::processEvents();
        QCOMPARE(grid->verticalScrollBar()->value(), 0);
        QCOMPARE(grid->rowAt(0), 0);
        QCOMPARE(grid->indexAt(QPoint(1, 1)).data().toString(), QString());
        // The bottom row is out of view again.
        QVERIFY(!grid->visualRect(model->index(kH - 1, 0)).intersects(grid->viewport()->rect()));
    }
}

void LargeRepeaterTest::capacityAboveTheLargestIsRefused() {
    const int seen = watcher_->seen.size();
    form_->hEdit->setText(QString::number(kH + 1));
    form_->Start->click();
    QVERIFY(watcher_->waitForBoxes(seen + 1));
    QCOMPARE(watcher_->seen.last().kind, QStringLiteral("warning"));
    QCOMPARE(watcher_->seen.last().text,
             QStringLiteral("Емкость накопителя - повторителя должна быть от 1 до 10000000"));
    QVERIFY(!form_->running());
    // The grids keep the last run.
    QCOMPARE(form_->Asaver->model()->rowCount(), kH);
}

QTEST_MAIN(LargeRepeaterTest)
#include "LargeRepeaterTest.moc"
