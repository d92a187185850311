// Tests that the window shows what is written through the shared display, from any thread.
#include <QHelpEvent>
#include <QScrollBar>
#include <QToolTip>
#include <QtTest>
#include <memory>
#include <thread>

#include "MainUnit.h"
#include "MarkColours.h"

using ulvamir::Station;

// Registers Station as a meta-type so it can serve as a QTest data column and be read back with
// QFETCH.
Q_DECLARE_METATYPE(Station)

namespace {

// Counts the queued calls that reach an object.
class MetaCallCounter : public QObject {
public:
    // Number of QEvent::MetaCall events seen since installation; it is never reset, so each test
    // that needs it makes its own counter.
    int count = 0;

protected:
    // Adds one for each MetaCall event (the comparison converts to 0 or 1) and returns false, so
    // every event still reaches its object; the watched object is not checked, so the count covers
    // every object the filter is installed on.
    bool eventFilter(QObject*, QEvent* event) override {
        count += event->type() == QEvent::MetaCall;
        return false;
    }
};

} // namespace

// Each test gets a new, shown main window from init and loses it in cleanup, so no display state,
// scroll position or log content carries over from one test to the next.
class DisplayTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void timeline_data();
    void timeline();
    void info_data();
    void info();
    void status();
    void progress_data();
    void progress();
    void trackBar();
    void saverRows_data();
    void saverRows();
    void saverRowCountChanges();
    void saverFollowsTheNewestEntry();
    void saverMarksTheRepeatedEntry();
    void saverToolTipShowsCutText_data();
    void saverToolTipShowsCutText();
    void logs_data();
    void logs();
    void logKeepsTheNewestLines_data();
    void logKeepsTheNewestLines();
    void logViewFollowsTheEnd();
    void workerWritesArriveInOrder();
    void writesCoalesceIntoOneRefresh();

private:
    // Owned here so that cleanup can destroy the window with reset() before the next test's init
    // builds another.
    std::unique_ptr<TMainForm> form;
    // This and the next three map a station to its widget; any station other than A gets B's
    // widget.
    QTableWidget* timelineOf(Station s) { return s == Station::A ? form->AGrid : form->BGrid; }
    QLineEdit* infoOf(Station s) { return s == Station::A ? form->Ainf : form->Binf; }
    LogView* logOf(Station s) { return s == Station::A ? form->Aget : form->Bget; }
    SaverView* saverOf(Station s) { return s == Station::A ? form->Asaver : form->Bsaver; }
    // Declares the single station column shared by info_data and logs_data.
    void addStations();
    void reset(int rows, int fieldLength);
    void push(char16_t letter);
    void rotate();
};

// Waiting for exposure means geometry, scroll bar ranges and grabbed pixels are real before a test
// reads them.
void DisplayTest::init() {
    form = std::make_unique<TMainForm>();
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
}

void DisplayTest::cleanup() {
    form.reset();
}

void DisplayTest::addStations() {
    QTest::addColumn<Station>("station");
}

void DisplayTest::timeline_data() {
    QTest::addColumn<Station>("station");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("text");
    QTest::newRow("A transmitter") << Station::A << 0 << QStringLiteral("ФААaaaaaKK");
    QTest::newRow("A receiver") << Station::A << 1 << QStringLiteral("ФААAA*AAKK");
    QTest::newRow("B last row") << Station::B << 17 << QStringLiteral("Запрос");
    QTest::newRow("B blocked") << Station::B << 4 << QStringLiteral("Блокировка");
}

void DisplayTest::timeline() {
    QFETCH(Station, station);
    QFETCH(int, row);
    QFETCH(QString, text);
    // The write goes to the shared display, not to the grid; only refreshDisplay copies it into
    // the widget.
    form->display().setTimelineCell(station, row, text.toStdU16String());
    form->refreshDisplay();
    QTableWidget* grid = timelineOf(station);
    QCOMPARE(grid->item(row, 1)->text(), text);
    QTableWidget* other = timelineOf(station == Station::A ? Station::B : Station::A);
    // The other station's grid may have no item in that row at all, or an empty one; either counts
    // as untouched.
    QVERIFY(!other->item(row, 1) || other->item(row, 1)->text().isEmpty());
    // The label column is the window's own and stays.
    const QTableWidgetItem* label = grid->item(row, 0);
    // Among the rows used, a label is expected exactly where row % 3 != 2: rows 0, 1 and 4 have
    // one, row 17 (17 % 3 == 2) has none.
    QCOMPARE(label ? label->text().isEmpty() : true, row % 3 == 2);

    // Emptying the activity column, as the end of a run does.
    for (int r = 0; r < ulvamir::DisplaySurface::kTimelineRows; ++r)
        form->display().setTimelineCell(station, r, u"");
    form->refreshDisplay();
    // The item is still there after the clear; only its text is emptied.
    QVERIFY(grid->item(row, 1)->text().isEmpty());
}

void DisplayTest::info_data() {
    addStations();
    QTest::newRow("A") << Station::A;
    QTest::newRow("B") << Station::B;
}

void DisplayTest::info() {
    QFETCH(Station, station);
    form->display().setInfo(station, u"ФААzzzzzKK");
    form->refreshDisplay();
    QCOMPARE(infoOf(station)->text(), QStringLiteral("ФААzzzzzKK"));
    // A write for one station leaves the other station's field empty.
    QVERIFY(infoOf(station == Station::A ? Station::B : Station::A)->text().isEmpty());
}

void DisplayTest::status() {
    // The colour constant and the text are checked together: kRed must show as pure red (255, 0,
    // 0) and, after the second call, kLime as pure green (0, 255, 0), so a later status replaces
    // both.
    form->display().setStatus(ulvamir::kRed, u"Режим переспроса");
    form->refreshDisplay();
    QCOMPARE(form->StatLable->text(), QStringLiteral("Режим переспроса"));
    QCOMPARE(form->StatLable->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    form->display().setStatus(ulvamir::kLime, u"Нормальный режим");
    form->refreshDisplay();
    QCOMPARE(form->StatLable->text(), QStringLiteral("Нормальный режим"));
    QCOMPARE(form->StatLable->palette().color(QPalette::WindowText), QColor(0, 255, 0));
}

void DisplayTest::progress_data() {
    QTest::addColumn<int>("maximum");
    QTest::addColumn<int>("position");
    QTest::newRow("part way") << 3000 << 1200;
    QTest::newRow("full") << 7 << 7;
    // One block gives the range 0..1 with the bar at 0; no blocks leaves the maximum to the window
    // and checks only a non-empty range with the value at its start.
    QTest::newRow("one block") << 1 << 0;
    QTest::newRow("no blocks") << 0 << 0;
}

void DisplayTest::progress() {
    QFETCH(int, maximum);
    QFETCH(int, position);
    form->display().setProgressMax(maximum);
    form->display().setProgressPosition(position);
    form->refreshDisplay();
    // Never the busy animation that an empty range would bring.
    QVERIFY(form->Progress->maximum() > form->Progress->minimum());
    QCOMPARE(form->Progress->minimum(), 0);
    // Only a positive maximum is passed through unchanged.
    if (maximum > 0) {
        QCOMPARE(form->Progress->maximum(), maximum);
        QCOMPARE(form->Progress->value(), position);
    } else {
        QCOMPARE(form->Progress->value(), form->Progress->minimum()); // looks empty
    }
}

void DisplayTest::trackBar() {
    // For each position the pacer's speed follows the slider, and the tooltip shows 6 minus the
    // position in seconds: 1 gives 5, 5 gives 1. The last value, 2, moves the slider back down.
    for (int position : {1, 3, 5, 2}) {
        form->TrackBar->setValue(position);
        QCOMPARE(form->pacer().speed(), position);
        QCOMPARE(form->TrackBar->toolTip(),
                 QStringLiteral("Задержка шага: %1 с").arg(6 - position));
    }
}

void DisplayTest::saverRows_data() {
    QTest::addColumn<Station>("station");
    QTest::addColumn<int>("rows");
    QTest::newRow("A one row") << Station::A << 1;
    QTest::newRow("B three rows") << Station::B << 3;
    // Ten million rows check that a very large row count is taken as it is.
    QTest::newRow("A ten million rows") << Station::A << 10'000'000;
    QTest::newRow("B ten million rows") << Station::B << 10'000'000;
}

// The grids show what the display publishes: the tests change the repeaters as the worker
// does, and tell the display.
void DisplayTest::reset(int rows, int fieldLength) {
    form->repeaters().reset(rows, fieldLength);
    form->display().repeatersReset(rows);
}

void DisplayTest::push(char16_t letter) {
    // The same letter goes to both stations, so A's and B's grids hold the same entries; with a
    // field length of 5, pushing 'a' shows as "aaaaa".
    form->repeaters().push(letter, letter);
    form->display().repeatersPushed(u"", u"");
}

void DisplayTest::rotate() {
    char16_t a = 0, b = 0;
    // The two letters rotate hands back are not used.
    form->repeaters().rotate(a, b);
    form->display().repeatersRepeated(u"", u"");
}

void DisplayTest::saverRows() {
    QFETCH(Station, station);
    QFETCH(int, rows);
    // After pushing 'a' then 'b', the last two rows hold "aaaaa" and "bbbbb" and the rows above
    // are empty: with 3 rows, row 0 is empty, row 1 "aaaaa", row 2 "bbbbb"; with 1 row, only
    // "bbbbb" remains.
    reset(rows, 5);
    push(u'a');
    push(u'b');
    form->refreshDisplay();

    SaverView* grid = saverOf(station);
    QCOMPARE(grid->rowCount(), rows);
    // The grid follows the newest entry: the last row is in sight, with its text.
    QTRY_COMPARE(grid->cellText(rows - 1), QStringLiteral("bbbbb"));
    if (rows >= 2)
        QCOMPARE(grid->cellText(rows - 2), QStringLiteral("aaaaa"));
    if (rows >= 3)
        QVERIFY(grid->cellText(0).isEmpty());
    const QRect last = grid->rowRect(rows - 1);
    // The last row, less its bottom pixel line, must lie wholly inside the viewport.
    QVERIFY(grid->viewport()->rect().contains(last.adjusted(0, 0, 0, -1)));
    QCOMPARE(grid->rowAt(last.center().y()), rows - 1);
    // A row's rectangle covers the row height plus one grid line.
    QCOMPARE(last.height(), TMainForm::kSaverRowHeight + TMainForm::kGridLineWidth);

    // A repetition moves row 0 to the bottom; the grid shows it at the next refresh.
    grid->scrollToTop();
    // After scrolling to the top, row 0 is empty when there are two or more rows; with one row it
    // is also the newest entry.
    QTRY_COMPARE(grid->cellText(0), rows == 1 ? QStringLiteral("bbbbb") : QString());
    const QString top = grid->cellText(0);
    rotate();
    grid->scrollToBottom();
    // With 3 rows, the empty row 0 moves to row 2 and "bbbbb" moves up to row 1; with one row,
    // "bbbbb" stays where it is.
    QTRY_COMPARE(grid->cellText(rows - 1), top);
    if (rows >= 2)
        QCOMPARE(grid->cellText(rows - 2), QStringLiteral("bbbbb"));
}

void DisplayTest::saverRowCountChanges() {
    // Zero and negative counts still give one row (std::max(-5, 1) is 1), and going from ten
    // million to one checks that the grid shrinks.
    for (int rows : {3, 10'000'000, 1, 0, -5, 4}) {
        reset(rows, 5);
        form->refreshDisplay();
        QCOMPARE(form->Asaver->rowCount(), std::max(rows, 1));
        QCOMPARE(form->Bsaver->rowCount(), std::max(rows, 1));
    }
}

// The grid follows the newest entry (the last row) as entries come, unless the user has
// scrolled away from it; back at the bottom, it follows again; a new run follows again.
void DisplayTest::saverFollowsTheNewestEntry() {
    constexpr int kRows = 10;
    SaverView* grid = form->Bsaver;
    reset(kRows, 5);
    for (char16_t letter = u'a'; letter <= u'e'; ++letter)
        push(letter);
    form->refreshDisplay();
    // Ten rows must be more than a page, or following the end could not be told apart from staying
    // at the top.
    QVERIFY(grid->rowsPerPage() < kRows);
    QTRY_COMPARE(grid->cellText(kRows - 1), QStringLiteral("eeeee"));
    // The view sits on the last page: if a page holds 4 rows, row 6 is the first in sight.
    QCOMPARE(grid->firstVisibleRow(), kRows - grid->rowsPerPage());
    QVERIFY(grid->followsEnd());

    // The action goes through the slider as a drag or key press would, and that is what ends
    // following.
    grid->verticalScrollBar()->triggerAction(QAbstractSlider::SliderToMinimum); // the user
    QVERIFY(!grid->followsEnd());
    push(u'f');
    form->refreshDisplay();
    QCOMPARE(grid->firstVisibleRow(), 0);
    // Pushes 'a' to 'f' into ten rows fill rows 4 to 9, so row 5 holds "bbbbb".
    QTRY_COMPARE(grid->cellText(5), QStringLiteral("bbbbb")); // the rows in sight, as they are now

    grid->verticalScrollBar()->triggerAction(QAbstractSlider::SliderToMaximum);
    QVERIFY(grid->followsEnd());
    push(u'g');
    form->refreshDisplay();
    QTRY_COMPARE(grid->cellText(kRows - 1), QStringLiteral("ggggg"));

    grid->verticalScrollBar()->triggerAction(QAbstractSlider::SliderToMinimum);
    // The reset starts following again even though the view was just scrolled to the top.
    reset(kRows * 100, 5); // a new run
    push(u'a');
    form->refreshDisplay();
    QVERIFY(grid->followsEnd());
    // A thousand rows put the first visible row at 1000 minus one page.
    QCOMPARE(grid->firstVisibleRow(), kRows * 100 - grid->rowsPerPage());
    QTRY_COMPARE(grid->cellText(kRows * 100 - 1), QStringLiteral("aaaaa"));
}

// During a repetition the entry being repeated (the last row) is marked in both grids; a new
// entry ends the mark.
void DisplayTest::saverMarksTheRepeatedEntry() {
    // Three rows filled with 'a', 'b', 'c' hold "aaaaa", "bbbbb", "ccccc"; rotating moves "aaaaa"
    // from row 0 to row 2, the row that is then marked.
    reset(3, 5);
    for (char16_t letter = u'a'; letter <= u'c'; ++letter)
        push(letter);
    form->refreshDisplay();
    const auto lastRowColour = [&](SaverView* grid) {
        const QRect cell = grid->rowRect(2);
        // Grabbing the viewport reads the painted pixels, so the mark is checked as it is drawn.
        const QImage image = grid->viewport()->grab().toImage();
        // Inside the cell, clear of its text and of the mark's outline.
        return image.pixelColor(cell.right() - 4, cell.center().y());
    };
    const QColor base = form->Asaver->palette().color(QPalette::Base);
    QTRY_COMPARE(form->Asaver->cellText(2), QStringLiteral("ccccc"));
    for (SaverView* grid : {form->Asaver, form->Bsaver})
        QCOMPARE(lastRowColour(grid), base);

    rotate();
    form->refreshDisplay();
    QTRY_COMPARE(form->Asaver->cellText(2), QStringLiteral("aaaaa"));
    for (SaverView* grid : {form->Asaver, form->Bsaver}) {
        QVERIFY(lastRowColour(grid) != base);
        // The mark's colour depends on whether the window is in high contrast, so it is taken from
        // the same MarkColours set.
        QCOMPARE(lastRowColour(grid), MarkColours::of(form->highContrast()).newestStep);
    }

    push(u'd');
    form->refreshDisplay();
    // After the rotation the rows hold "bbbbb", "ccccc", "aaaaa"; the new push brings "ddddd" into
    // the last row and clears the mark.
    QTRY_COMPARE(form->Asaver->cellText(2), QStringLiteral("ddddd"));
    for (SaverView* grid : {form->Asaver, form->Bsaver})
        QCOMPARE(lastRowColour(grid), base);
}

void DisplayTest::saverToolTipShowsCutText_data() {
    QTest::addColumn<int>("rows");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("scrolledRight");
    QTest::addColumn<bool>("shown");
    // Fifty letters are wider than the grid, so this text needs sideways scrolling.
    const QString longText(50, QLatin1Char('m'));
    QTest::newRow("fits") << 5 << QStringLiteral("aaaaa") << false << false;
    QTest::newRow("longer than the cell") << 5 << longText << false << true;
    QTest::newRow("longer, scrolled to its end") << 10 << longText << true << true;
    // Ten rows bring the vertical scroll bar; a text that fits still needs no sideways
    // scrolling.
    QTest::newRow("fits, scroll bar up") << 10 << QStringLiteral("aaaaa") << false << false;
    QTest::newRow("empty") << 5 << QString() << false << false;
}

void DisplayTest::saverToolTipShowsCutText() {
    QFETCH(int, rows);
    QFETCH(QString, text);
    QFETCH(bool, scrolledRight);
    QFETCH(bool, shown);
    // Every row holds the text (one letter repeated, as a data field), row 0 included.
    reset(rows, static_cast<std::int32_t>(text.size()));
    // For the empty text the letter is 0, which ends the loop at once, so no entry is pushed.
    const char16_t letter = text.isEmpty() ? 0 : text.at(0).unicode();
    for (int i = 0; i < rows && letter; ++i)
        push(letter);
    form->refreshDisplay();
    SaverView* grid = form->Bsaver;
    grid->scrollToTop();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    QTRY_COMPARE(grid->cellText(0), text);
    QScrollBar* bar = grid->horizontalScrollBar();
    // Sideways scrolling only for a text wider than the grid.
    QTRY_COMPARE(bar->maximum() > 0, text.size() == 50);
    bar->setValue(scrolledRight ? bar->maximum() : 0);

    // Any tooltip left from an earlier row is hidden first, so the check below reflects this event
    // alone.
    QToolTip::hideText();
    QVERIFY(QTest::qWaitFor([] { return !QToolTip::isVisible(); }));
    const QPoint pos(grid->viewport()->width() / 2, grid->rowRect(0).center().y());
    // A help event sent directly asks for the tooltip at once, without the hover delay.
    QHelpEvent help(QEvent::ToolTip, pos, grid->viewport()->mapToGlobal(pos));
    QCoreApplication::sendEvent(grid->viewport(), &help);
    // The tooltip appears only when the text is wider than the cell, even when the view is
    // scrolled to its end, and then it holds the whole text.
    QCOMPARE(QToolTip::isVisible(), shown);
    if (shown)
        QCOMPARE(QToolTip::text(), text);
}

void DisplayTest::logs_data() {
    addStations();
    QTest::newRow("A") << Station::A;
    QTest::newRow("B") << Station::B;
}

void DisplayTest::logs() {
    QFETCH(Station, station);
    ulvamir::SharedDisplay& display = form->display();
    LogView* log = logOf(station);
    const QStringList first{"aaaaa", "bbbbb", "ccccc"};
    for (const QString& line : first)
        display.appendLog(station, line.toStdU16String());
    form->refreshDisplay();
    // A refresh shows the lines appended since the last refresh in the order they were written.
    QCOMPARE(log->lineCount(), first.size());
    for (int i = 0; i < first.size(); ++i)
        QCOMPARE(log->line(i), first[i]);

    display.appendLog(station, u"ddddd");
    form->refreshDisplay();
    QCOMPARE(log->lineCount(), first.size() + 1);
    QCOMPARE(log->line(first.size()), QStringLiteral("ddddd"));

    // A clear followed by new lines before the next refresh shows only the new lines.
    display.clearLog(station);
    display.appendLog(station, u"eeeee");
    form->refreshDisplay();
    QCOMPARE(log->lineCount(), 1);
    QCOMPARE(log->line(0), QStringLiteral("eeeee"));
    // Clearing one station's log leaves the other's untouched.
    QCOMPARE(logOf(station == Station::A ? Station::B : Station::A)->lineCount(), 0);

    display.clearLog(station);
    form->refreshDisplay();
    QCOMPARE(log->lineCount(), 0);
}

void DisplayTest::logKeepsTheNewestLines_data() {
    QTest::addColumn<Station>("station");
    QTest::addColumn<int>("lines");
    QTest::addColumn<int>("refreshEvery");
    // Exactly the capacity keeps every line; five more drop the oldest five; the other rows
    // refresh every 3000 or 777 lines, so the oldest lines are also dropped across several
    // refreshes.
    const int capacity = static_cast<int>(ulvamir::SharedDisplay::kDefaultLogCapacity);
    QTest::newRow("A exactly the capacity") << Station::A << capacity << capacity;
    QTest::newRow("A past the capacity at once") << Station::A << capacity + 5 << capacity + 5;
    QTest::newRow("B past the capacity in steps") << Station::B << 4 * capacity / 3 << 3000;
    QTest::newRow("B a long run") << Station::B << 5 * capacity + 17 << 777;
}

void DisplayTest::logKeepsTheNewestLines() {
    QFETCH(Station, station);
    QFETCH(int, lines);
    QFETCH(int, refreshEvery);
    ulvamir::SharedDisplay& display = form->display();
    const int capacity = static_cast<int>(display.logCapacity());
    // The view holds as many lines as the display keeps.
    QCOMPARE(logOf(station)->capacity(), display.logCapacity());
    for (int i = 0; i < lines; ++i) {
        display.appendLog(station, QString::number(i).toStdU16String());
        if ((i + 1) % refreshEvery == 0)
            form->refreshDisplay();
    }
    form->refreshDisplay();
    LogView* log = logOf(station);
    // Lines are numbered from 0, so with a capacity of 1000 and 1005 lines, 1000 are kept: the
    // first is "5", the last "1004", and the middle one (index 500) is "505".
    const int kept = std::min(lines, capacity);
    QCOMPARE(log->lineCount(), kept);
    QCOMPARE(log->line(0), QString::number(lines - kept));
    QCOMPARE(log->line(kept - 1), QString::number(lines - 1));
    QCOMPARE(log->line(kept / 2), QString::number(lines - kept + kept / 2));
}

void DisplayTest::logViewFollowsTheEnd() {
    for (LogView* log : {form->Aget, form->Bget}) {
        QScrollBar* bar = log->verticalScrollBar();
        // Two hundred lines of 5 to 50 letters (5 + i % 46) need scrolling both down and sideways.
        for (int i = 0; i < 200; ++i)
            log->appendLine(QStringLiteral("WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW")
                                .left(5 + i % 46));
        QVERIFY(bar->maximum() > 0);
        QCOMPARE(bar->value(), bar->maximum()); // the newest line is in view
        // Scrolled up, the view stays where the operator put it.
        bar->setValue(10);
        log->appendLine(QStringLiteral("new"));
        QCOMPARE(log->firstVisibleLine(), 10);
        // Back at the end, it follows again.
        bar->setValue(bar->maximum());
        log->appendLine(QStringLiteral("newer"));
        QCOMPARE(bar->value(), bar->maximum());
        QCOMPARE(log->line(log->lineCount() - 1), QStringLiteral("newer"));
    }
    // Both logs keep a long line on one line and scroll sideways to its end.
    for (LogView* log : {form->Aget, form->Bget})
        QVERIFY2(log->horizontalScrollBar()->maximum() > 0, qPrintable(log->objectName()));
    // Both logs must scroll by the same page.
    QCOMPARE(form->Bget->verticalScrollBar()->pageStep(),
             form->Aget->verticalScrollBar()->pageStep());
}

void DisplayTest::workerWritesArriveInOrder() {
    // A worker writes; the window shows a state the writes passed through, and in the end the
    // last one, without the window ever being called from the worker's thread.
    ulvamir::SharedDisplay& display = form->display();
    const int steps = 20000;
    std::thread worker([&display] {
        for (int i = 1; i <= steps; ++i) {
            // Each step's writes sit inside one Batch; the consistency check below relies on a
            // refresh never coming between the two setInfo calls of one step.
            ulvamir::DisplaySurface::Batch batch(display);
            const std::u16string n = QString::number(i).toStdU16String();
            display.setInfo(Station::A, n);
            display.setInfo(Station::B, n);
            display.appendLog(Station::A, n);
            display.setProgressMax(steps);
            display.setProgressPosition(i);
        }
    });
    bool consistent = true;
    // qWaitFor processes events while it polls, which is where the queued refreshes run; it gives
    // up after 60 seconds.
    const bool arrived = QTest::qWaitFor(
        [&] {
            // Every refresh shows both fields from the same step.
            consistent = consistent && form->Ainf->text() == form->Binf->text();
            return form->Ainf->text() == QString::number(steps);
        },
        60000);
    // Joined before any check that can end the test, so the worker never outlives the display it
    // holds by reference.
    worker.join();
    QVERIFY(arrived);
    QVERIFY(consistent);
    QCOMPARE(form->Ainf->text(), QString::number(steps));
    QCOMPARE(form->Progress->value(), steps);
    QCOMPARE(form->Aget->line(form->Aget->lineCount() - 1), QString::number(steps));
    QCOMPARE(form->Aget->lineCount(),
             std::min(steps, static_cast<int>(ulvamir::SharedDisplay::kDefaultLogCapacity)));
}

void DisplayTest::writesCoalesceIntoOneRefresh() {
    form->refreshDisplay(); // whatever showing the window published is taken
    // Installed only after the refresh above, so the count covers just the calls the worker's
    // writes queue.
    MetaCallCounter counter;
    form->installEventFilter(&counter);
    ulvamir::SharedDisplay& display = form->display();
    std::thread worker([&display] {
        // A hundred thousand writes cycle over rows 0 to 17 of B's timeline.
        for (int i = 0; i < 100000; ++i)
            display.setTimelineCell(Station::B, i % 18, QString::number(i).toStdU16String());
    });
    worker.join();
    // Only the MetaCall events posted to the window are delivered here, so the counter sees each
    // queued call exactly once.
    QCoreApplication::sendPostedEvents(form.get(), QEvent::MetaCall);
    // However many writes a worker makes between two refreshes, one call is queued.
    QCOMPARE(counter.count, 1);
    // The last write is i = 99999, which lands in row 99999 % 18 = 9.
    QTRY_COMPARE(form->BGrid->item(99999 % 18, 1)->text(), QString::number(99999));
    // Removed while the counter still exists; the window lives on until cleanup.
    form->removeEventFilter(&counter);
}

// Creates the application object and runs every DisplayTest slot.
QTEST_MAIN(DisplayTest)
#include "DisplayTest.moc"
