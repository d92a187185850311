// The largest repeater capacity through the real window: runs with its grids painted and
// scrolled while the worker fills them, then by keyboard and scroll bar, and their memory
// given back by the next, small run.
#include <QtTest>

#include <QScopeGuard>
#include <QScrollBar>
#include <QTimer>
#include <array>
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

    void gridsPaintedDuringALargeRunShowWholeSteps();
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
// The run painted while it goes: long enough for many refreshes and many chunks of rows.
constexpr int kBusyN = 2000000;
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

// Where the rows a grid read break what one state of a repeater filled by pushes alone looks
// like: rows never written on top, then data fields of consecutive letters of the station's
// alphabet. Empty when they do not.
QString brokenRows(const QStringList& texts, int first, char16_t base) {
    for (int i = 0; i < texts.size(); ++i) {
        const QString& text = texts[i];
        const bool field = text.size() == 5 && text.count(text.front()) == 5 &&
                           text.front().unicode() >= base && text.front().unicode() < base + 26;
        if (!text.isEmpty() && !field)
            return QStringLiteral("row %1 holds '%2'").arg(first + i).arg(text);
        if (i == 0 || texts[i - 1].isEmpty())
            continue;
        if (text.isEmpty() ||
            (text.front().unicode() - base) != (texts[i - 1].front().unicode() - base + 1) % 26)
            return QStringLiteral("rows %1 and %2 hold '%3' and '%4'")
                .arg(first + i - 1)
                .arg(first + i)
                .arg(texts[i - 1], text);
    }
    return {};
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

// While a large run fills the grids, the window keeps painting them where the rows fill
// (h - Nsent and around it) and at the bottom: each paint reads the rows in sight once, and
// what it reads is the state after a whole step. Storage follows the rows written: a byte per
// row, far from a record per row of the 10^7 rows.
void LargeRepeaterTest::gridsPaintedDuringALargeRunShowWholeSteps() {
    const long residentBefore = ProcessMemory::residentKb();
    QStringList faults;
    int reads = 0, readsDuringRun = 0;
    std::array<SaverView::RowsReader, 2> readers;
    const std::array<SaverView*, 2> grids{form_->Asaver, form_->Bsaver};
    for (int s = 0; s < 2; ++s) {
        readers[s] = grids[s]->rowsReader();
        const char16_t base = s == 0 ? u'a' : u'A';
        grids[s]->setRowsReader([&, s, base](int first, int count) {
            const QStringList texts = readers[s](first, count);
            ++reads;
            readsDuringRun += form_->running() ? 1 : 0;
            // The rows published (one range: the others are null until the worker answers a
            // new sight) must be one state of the repeater.
            qsizetype from = 0;
            while (from < texts.size() && texts[from].isNull())
                ++from;
            qsizetype to = from;
            while (to < texts.size() && !texts[to].isNull())
                ++to;
            if (texts.size() != count)
                faults << QStringLiteral("%1 rows read of %2").arg(texts.size()).arg(count);
            else if (const QString broken =
                         brokenRows(texts.mid(from, to - from), first + int(from), base);
                     !broken.isEmpty())
                faults << broken;
            return texts;
        });
    }
    const auto restore = qScopeGuard([&] {
        for (int s = 0; s < 2; ++s)
            grids[s]->setRowsReader(readers[s]);
    });

    QTimer painter;
    int tick = 0;
    connect(&painter, &QTimer::timeout, [&] {
        const int sent = form_->runState().Nsent.load();
        for (SaverView* grid : grids) {
            // Alternately where the rows fill, just above it, and the bottom.
            const int filling = kH - sent;
            const int row = tick % 3 == 0 ? filling : tick % 3 == 1 ? filling - 3 : kH - 1;
            grid->verticalScrollBar()->setValue(row - grid->rowsPerPage() / 2);
            grid->viewport()->grab();
        }
        ++tick;
    });
    painter.start(10);
    QVERIFY(run(kBusyN, kH));
    painter.stop();

    QVERIFY2(faults.isEmpty(), qPrintable(faults.mid(0, 5).join(QStringLiteral("; "))));
    QVERIFY(reads > 0);
    qInfo("%d reads of the grids, %d of them during the run", reads, readsDuringRun);
    for (SaverView* grid : grids) {
        const char16_t first = grid == form_->Asaver ? u'a' : u'A';
        grid->scrollToBottom();
        QTRY_COMPARE(grid->cellText(kH - 1), dataField(kBusyN, first));
        grid->verticalScrollBar()->setValue(kH - kBusyN - 2);
        QTRY_COMPARE(grid->cellText(kH - kBusyN), dataField(1, first));
        QCOMPARE(grid->cellText(kH - kBusyN - 1), QString());
    }
    // 2 x 2 * 10^6 one-byte rows; one string per row would take about 128 MB. (Under
    // AddressSanitizer the peak also holds the freed memory it keeps in quarantine, up to
    // 256 MB, which the run's log lines fill; the plain build checks it.)
#if !defined(__SANITIZE_ADDRESS__)
    const long peak = ProcessMemory::peakResidentKb();
    QVERIFY2(
        peak <= residentBefore + kRssSlackKb,
        qPrintable(
            QStringLiteral("%1 kB before the run, a peak of %2 kB").arg(residentBefore).arg(peak)));
#else
    Q_UNUSED(residentBefore);
#endif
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
        // The grid followed the newest entry to the end of the run.
        QCOMPARE(grid->firstVisibleRow(), kH - grid->rowsPerPage());
        QTRY_COMPARE(grid->cellText(kH - 1), dataField(kN, first));
        grid->verticalScrollBar()->setValue(kH - kN - 2);
        QTRY_COMPARE(grid->cellText(kH - kN), dataField(1, first));
        QCOMPARE(grid->cellText(kH - kN - 1), QString());

        // The rows a paint asks for: only those in sight.
        std::set<int> asked;
        const SaverView::RowsReader reader = grid->rowsReader();
        grid->setRowsReader([&asked, reader](int first, int count) {
            for (int row = first; row < first + count; ++row)
                asked.insert(row);
            return reader(first, count);
        });
        const auto restore = qScopeGuard([grid, reader] { grid->setRowsReader(reader); });
        QScrollBar* bar = grid->verticalScrollBar();
        const int page = grid->rowsPerPage();
        const QRgb base = grid->palette().color(QPalette::Base).rgb();

        // By scroll bar: the maximum shows the last row, whole, with its text.
        bar->setValue(bar->maximum());
        QCOMPARE(grid->firstVisibleRow(), kH - page);
        QTRY_COMPARE(grid->cellText(kH - 1), dataField(kN, first));
        asked.clear();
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
        QVERIFY(form_->repeaters().storedBytes(station) <= std::size_t(kSmallH));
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
