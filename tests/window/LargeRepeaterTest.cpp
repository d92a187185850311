// The largest repeater capacity through the real window: a whole run, its grids scrolled by
// keyboard and scroll bar, and its memory given back by the next, small run.
#include <QtTest>

#include <QScopeGuard>
#include <QScrollBar>
#include <memory>
#include <set>

#include "MainUnit.h"
#include "ProcessMemory.h"
#include "ProgramWindows.h"
#include "StopUnit.h"

using ulvamir::Station;

class LargeRepeaterTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void largestCapacityRunsAndScrolls();
    void capacityAboveTheLargestIsRefused();
    void smallRunAfterTheLargestGivesItsMemoryBack();

private:
    // One run to its results; returns false when it did not end as expected.
    bool run(int N, int h);

    std::unique_ptr<ProgramWindows> windows_;
    TMainForm* form_ = nullptr;
    ModalWatcher* watcher_ = nullptr;
    long smallRunRssKb_ = -1;
};

namespace {

constexpr int kH = 10000000;
constexpr int kN = 100000;
// The small run: h = 3, with enough blocks that the logs fill up as in the large run.
constexpr int kSmallH = 3;
constexpr int kSmallN = 20000;
// What the process may hold above the small run's level after a large run: far less than the
// large run needs when anything keeps a record per row of its 10^7 rows (about 160 MB).
// AddressSanitizer holds freed memory back for a while (about 37 MB more seen here).
#if defined(__SANITIZE_ADDRESS__)
constexpr long kRssSlackKb = 96 * 1024;
#else
constexpr long kRssSlackKb = 48 * 1024;
#endif

// The data field of new block number i (from 1) of a station whose letters start at first.
QString dataField(int i, char16_t first) {
    return QString(5, QChar(static_cast<char16_t>(first + (i - 1) % 26)));
}

// Whether any pixel of rect in image differs from colour.
bool inked(const QImage& image, const QRect& rect, QRgb colour) {
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x)
            if (image.pixel(x, y) != colour)
                return true;
    return false;
}

} // namespace

void LargeRepeaterTest::initTestCase() {
    windows_ = std::make_unique<ProgramWindows>();
    form_ = windows_->form();
    watcher_ = windows_->watcher();
    QVERIFY(QTest::qWaitForWindowExposed(form_));
    QVERIFY(run(kSmallN, kSmallH));
    smallRunRssKb_ = ProcessMemory::residentKb();
    QVERIFY(smallRunRssKb_ > 0);
}

void LargeRepeaterTest::cleanupTestCase() {
    windows_.reset();
    form_ = nullptr;
    watcher_ = nullptr;
}

bool LargeRepeaterTest::run(int N, int h) {
    const int seen = watcher_->seen.size();
    form_->kEdit->setText(QStringLiteral("5"));
    form_->NEdit->setText(QString::number(N));
    form_->pComboBox->setEditText(QStringLiteral("99"));
    form_->hEdit->setText(QString::number(h));
    form_->Start->click();
    if (!watcher_->waitForBoxes(seen + 1, 120000))
        return false;
    const ModalWatcher::SeenBox box = watcher_->seen.last();
    return box.kind == QStringLiteral("results") && box.nsent == QString::number(N) &&
           QTest::qWaitFor([&] { return !form_->running(); });
}

void LargeRepeaterTest::largestCapacityRunsAndScrolls() {
    QVERIFY(run(kN, kH));
    // Every block is among the last h of the run, which are never corrupted.
    QCOMPARE(watcher_->seen.last().nres, QStringLiteral("0"));

    // N pushes into h rows: the first block landed in row h - N, the newest in the last row,
    // and the rows above h - N were never written.
    for (SaverView* grid : {form_->Asaver, form_->Bsaver}) {
        const char16_t first = grid == form_->Asaver ? u'a' : u'A';
        QCOMPARE(grid->rowCount(), kH);
        QCOMPARE(grid->cellText(kH - 1), dataField(kN, first));
        QCOMPARE(grid->cellText(kH - kN), dataField(1, first));
        QCOMPARE(grid->cellText(kH - kN - 1), QString());

        // The rows a paint asks for: only those in sight.
        std::set<int> asked;
        const SaverView::CellReader reader = grid->cellReader();
        grid->setCellReader([&asked, reader](int row) {
            asked.insert(row);
            return reader(row);
        });
        const auto restore = qScopeGuard([grid, reader] { grid->setCellReader(reader); });
        QScrollBar* bar = grid->verticalScrollBar();
        const int page = grid->rowsPerPage();
        const QRgb base = grid->palette().color(QPalette::Base).rgb();

        // By scroll bar: the maximum shows the last row, whole, with its text.
        bar->setValue(bar->maximum());
        QCOMPARE(grid->firstVisibleRow(), kH - page);
        const QRect last = grid->rowRect(kH - 1);
        QVERIFY(last.top() >= 0 && last.bottom() < grid->viewport()->height());
        QCOMPARE(grid->rowAt(last.center().y()), kH - 1);
        const QImage bottom = grid->viewport()->grab().toImage();
        QVERIFY(asked.count(kH - 1));
        QVERIFY(*asked.begin() >= kH - page);
        QVERIFY(inked(bottom, last.adjusted(2, 2, -1, -2) & bottom.rect(), base));
        // And back to the top, where the rows are empty.
        asked.clear();
        bar->setValue(0);
        QCOMPARE(grid->rowAt(0), 0);
        const QImage top = grid->viewport()->grab().toImage();
        QVERIFY(!asked.empty() && *asked.rbegin() <= page);
        QVERIFY(!inked(top, grid->rowRect(0).adjusted(2, 2, -1, -2) & top.rect(), base));
        QVERIFY(!grid->rowRect(kH - 1).intersects(grid->viewport()->rect()));

        // By keyboard: each key moves the current row and keeps it in view.
        struct Key {
            Qt::Key key;
            Qt::KeyboardModifiers modifiers;
            int row;   // the current row after the key
            int first; // the first row shown after it
        };
        const Key keys[] = {
            {Qt::Key_End, Qt::ControlModifier, kH - 1, kH - page},
            {Qt::Key_PageUp, Qt::NoModifier, kH - 1 - page, kH - 1 - page},
            {Qt::Key_Up, Qt::NoModifier, kH - 2 - page, kH - 2 - page},
            {Qt::Key_Down, Qt::NoModifier, kH - 1 - page, kH - 2 - page},
            {Qt::Key_PageDown, Qt::NoModifier, kH - 1, kH - page},
            {Qt::Key_Down, Qt::NoModifier, kH - 1, kH - page}, // stays on the last row
            {Qt::Key_Home, Qt::ControlModifier, 0, 0},
            {Qt::Key_Up, Qt::NoModifier, 0, 0}, // stays on the first row
            {Qt::Key_PageDown, Qt::NoModifier, page, 1},
            {Qt::Key_Down, Qt::NoModifier, page + 1, 2},
        };
        grid->setFocus();
        for (const Key& key : keys) {
            QTest::keyClick(grid, key.key, key.modifiers);
            const QString where = QStringLiteral("key %1 to row %2").arg(key.key).arg(key.row);
            QVERIFY2(grid->currentRow() == key.row, qPrintable(where));
            QVERIFY2(grid->firstVisibleRow() == key.first, qPrintable(where));
        }
        QTest::keyClick(grid, Qt::Key_Home, Qt::ControlModifier);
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
    QCOMPARE(form_->Asaver->rowCount(), kH);
}

void LargeRepeaterTest::smallRunAfterTheLargestGivesItsMemoryBack() {
    QCOMPARE(form_->Asaver->rowCount(), kH); // the largest run came first
    QVERIFY(run(kSmallN, kSmallH));
    for (const Station station : {Station::A, Station::B})
        QVERIFY(form_->repeaters().storedSlots(station) <= std::size_t(kSmallH));
    QCOMPARE(form_->Asaver->rowCount(), kSmallH);
    QCOMPARE(form_->Bsaver->rowCount(), kSmallH);
    const long rss = ProcessMemory::residentKb();
    QVERIFY2(rss <= smallRunRssKb_ + kRssSlackKb,
             qPrintable(QStringLiteral("%1 kB after the small run first, %2 kB now")
                            .arg(smallRunRssKb_)
                            .arg(rss)));
}

QTEST_MAIN(LargeRepeaterTest)
#include "LargeRepeaterTest.moc"
