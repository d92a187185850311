// The window for a lecture hall: zoom, high contrast, the newest step marked, one step at a time.
#include <QtTest>

#include <QAction>
#include <QSettings>
#include <QTemporaryDir>
#include <atomic>
#include <memory>

#include "FormZoom.h"
#include "MainUnit.h"
#include "MarkColours.h"
#include "PacerClock.h"
#include "ProgramWindows.h"
#include "StopUnit.h"
#include "TimelineDelegate.h"
#include "ViewSettings.h"

using ulvamir::Station;

namespace {

// The y of every grid line seen down a column of a grid's viewport.
QList<int> gridLines(QAbstractItemView* grid, int x) {
    const QImage image = grid->viewport()->grab().toImage();
    QStyleOption option;
    option.initFrom(grid);
    const QColor line =
        static_cast<QRgb>(grid->style()->styleHint(QStyle::SH_Table_GridLineColor, &option, grid));
    QList<int> ys;
    for (int y = 0; y < image.height(); ++y)
        if (image.pixelColor(x, y) == line)
            ys << y;
    return ys;
}

} // namespace

class ViewTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void zoomScalesTheWindowWithEvenGridLines_data();
    void zoomScalesTheWindowWithEvenGridLines();
    void zoomKeysStepWithinTheRange();
    void highContrastDarkensTheStatusAndTheMarks_data();
    void highContrastDarkensTheStatusAndTheMarks();
    void groupJustWrittenIsMarkedAndErrorMarksAreRed();
    void settingsAreRememberedAndBadOnesIgnored();
    void zoomOptionValues_data();
    void zoomOptionValues();
    void arrowStepsAPausedRunOneStep();

private:
    std::unique_ptr<TMainForm> form;
};

void ViewTest::init() {
    form = std::make_unique<TMainForm>();
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
}

void ViewTest::cleanup() {
    form.reset();
}

void ViewTest::zoomScalesTheWindowWithEvenGridLines_data() {
    QTest::addColumn<int>("percent");
    for (const int step : FormZoom::kSteps)
        QTest::addRow("%d%%", step) << step;
}

// Every control keeps its place in the layout, scaled; fonts grow with it; the timelines'
// rows stay equally high, so that their grid lines are evenly spaced at every step.
void ViewTest::zoomScalesTheWindowWithEvenGridLines() {
    QFETCH(int, percent);
    const QRect start = form->Start->geometry();
    const QRect kField = form->kEdit->geometry();
    const int statusFont = form->StatLable->font().pixelSize();
    form->setZoom(percent);
    QCOMPARE(form->zoom(), percent);
    const auto scaled = [&](int length) { return FormZoom::scaled(length, percent); };
    QCOMPARE(form->size(),
             QSize(scaled(TMainForm::kClientWidth), scaled(TMainForm::kClientHeight)));
    QCOMPARE(form->Start->geometry().topLeft(), QPoint(scaled(start.x()), scaled(start.y())));
    QCOMPARE(form->Start->geometry().right() + 1, scaled(start.x() + start.width()));
    QCOMPARE(form->kEdit->geometry().topLeft(), QPoint(scaled(kField.x()), scaled(kField.y())));
    QCOMPARE(form->StatLable->font().pixelSize(), scaled(statusFont));

    for (QTableWidget* grid : {form->AGrid, form->BGrid}) {
        const int height = grid->rowHeight(0);
        for (int row = 1; row < grid->rowCount(); ++row)
            QCOMPARE(grid->rowHeight(row), height);
        // The rows fill the grid's height (inside its frame) but for less than a row's height.
        const int inner = grid->height() - 2 * grid->frameWidth();
        QVERIFY(height * grid->rowCount() <= inner);
        QVERIFY(height * (grid->rowCount() + 1) > inner);
        const QList<int> lines = gridLines(grid, 3);
        QVERIFY2(lines.size() >= grid->rowCount() - 1, qPrintable(QString::number(lines.size())));
        for (qsizetype i = 1; i < lines.size(); ++i)
            QVERIFY2(lines[i] - lines[i - 1] == height,
                     qPrintable(QStringLiteral("lines at %1 and %2, rows %3 high")
                                    .arg(lines[i - 1])
                                    .arg(lines[i])
                                    .arg(height)));
    }
    QCOMPARE(form->Asaver->rowHeight(),
             scaled(TMainForm::kSaverRowHeight) + TMainForm::kGridLineWidth);
}

// Ctrl+Plus and Ctrl+Minus move through the steps and stop at 100% and 200%; Ctrl+0 goes back
// to 100%. Each change is announced, to be remembered.
void ViewTest::zoomKeysStepWithinTheRange() {
    form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
    QSignalSpy changed(form.get(), &TMainForm::viewChanged);
    const auto press = [&](Qt::Key key) {
        QTest::keyClick(QApplication::focusWidget(), key, Qt::ControlModifier);
        return form->zoom();
    };
    QCOMPARE(press(Qt::Key_Minus), 100);
    QCOMPARE(press(Qt::Key_Plus), 125);
    QCOMPARE(press(Qt::Key_Equal), 150);
    QCOMPARE(press(Qt::Key_Plus), 175);
    QCOMPARE(press(Qt::Key_Plus), 200);
    QCOMPARE(press(Qt::Key_Plus), 200);
    QCOMPARE(press(Qt::Key_Minus), 175);
    QCOMPARE(press(Qt::Key_0), 100);
    QCOMPARE(changed.count(), 6);
    // Typing into a field is not disturbed: the digit after Ctrl+0 is still a digit.
    form->kEdit->setFocus();
    QTest::keyClick(form->kEdit, Qt::Key_7);
    QCOMPARE(form->kEdit->text(), QStringLiteral("57"));
}

void ViewTest::highContrastDarkensTheStatusAndTheMarks_data() {
    QTest::addColumn<bool>("highContrast");
    QTest::addColumn<QColor>("normal");
    QTest::addColumn<QColor>("repeat");
    QTest::newRow("the form's colours") << false << QColor(0, 255, 0) << QColor(255, 0, 0);
    QTest::newRow("high contrast") << true << QColor(0, 100, 0) << QColor(170, 0, 0);
}

// The contrast is a checkable entry of the context menu; it changes how the status line and
// the marks are coloured, not what the run wrote.
void ViewTest::highContrastDarkensTheStatusAndTheMarks() {
    QFETCH(bool, highContrast);
    QFETCH(QColor, normal);
    QFETCH(QColor, repeat);
    QAction* action = form->highContrastAction();
    QVERIFY(form->actions().contains(action) && action->isCheckable());
    QCOMPARE(form->contextMenuPolicy(), Qt::ActionsContextMenu);
    if (highContrast)
        action->trigger();
    QCOMPARE(form->highContrast(), highContrast);
    const auto statusColour = [&] {
        return form->StatLable->palette().color(QPalette::WindowText);
    };
    QCOMPARE(statusColour(), normal);
    form->display().setStatus(ulvamir::kRed, u"Режим переспроса");
    form->refreshDisplay();
    QCOMPARE(statusColour(), repeat);
    form->display().setStatus(ulvamir::kLime, u"Нормальный режим");
    form->refreshDisplay();
    QCOMPARE(statusColour(), normal);
    QCOMPARE(form->StatLable->text(), QStringLiteral("Нормальный режим"));
    // Against the window's face, the high-contrast colours read on a projector (4.5:1).
    if (highContrast) {
        const auto luminance = [](const QColor& c) {
            const auto channel = [](double v) {
                v /= 255;
                return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
            };
            return 0.2126 * channel(c.red()) + 0.7152 * channel(c.green()) +
                   0.0722 * channel(c.blue());
        };
        const double face = luminance(form->palette().color(QPalette::Window));
        for (const QColor& c : {normal, repeat})
            QVERIFY((face + 0.05) / (luminance(c) + 0.05) >= 4.5);
    }
}

// The rows of the group written last carry the mark's background, the others not; a «*» in
// a timeline is drawn in the error mark's colour.
void ViewTest::groupJustWrittenIsMarkedAndErrorMarksAreRed() {
    const MarkColours colours = MarkColours::of(false);
    ulvamir::SharedDisplay& display = form->display();
    display.setTimelineCell(Station::A, 0, u"ФААaaaaaKK");
    display.setTimelineCell(Station::A, 6, u"ФААcccccKK");
    display.setTimelineCell(Station::A, 7, u"ФААCC**CKK");
    form->refreshDisplay();
    QCOMPARE(form->timelineDelegate(0)->newestGroup(), 2);
    QTableWidget* grid = form->AGrid;
    const QImage image = grid->viewport()->grab().toImage();
    const auto at = [&](int row, int column) {
        // Below the text, inside the part of the cell in sight (its last pixel row is the line).
        const QRect cell = grid->visualRect(grid->model()->index(row, column)) & image.rect();
        return image.pixelColor(cell.right() - 2, cell.bottom() - 1);
    };
    const QColor base = grid->palette().color(QPalette::Base);
    QCOMPARE(at(6, 1), colours.newestStep);
    QCOMPARE(at(7, 1), colours.newestStep);
    QCOMPARE(at(6, 0), colours.newestStep);
    QCOMPARE(at(8, 1), base); // the group's blank row
    QCOMPARE(at(0, 1), base);
    QCOMPARE(at(1, 1), base);

    const auto reddish = [&](int row) {
        const QRect cell = grid->visualRect(grid->model()->index(row, 1)) & image.rect();
        int count = 0;
        for (int y = cell.top(); y <= cell.bottom(); ++y)
            for (int x = cell.left(); x <= cell.right(); ++x) {
                const QColor c = image.pixelColor(x, y);
                count += c.red() > 150 && c.green() < 90 && c.blue() < 90 ? 1 : 0;
            }
        return count;
    };
    QVERIFY(reddish(7) > 0);
    QCOMPARE(reddish(6), 0);

    // A new step moves the mark; emptying the timelines (between runs) removes it.
    display.setTimelineCell(Station::A, 9, u"ФААdddddKK");
    form->refreshDisplay();
    QCOMPARE(form->timelineDelegate(0)->newestGroup(), 3);
    display.setTimelineCell(Station::A, 17, u"");
    form->refreshDisplay();
    QCOMPARE(form->timelineDelegate(0)->newestGroup(), -1);
}

// The zoom and the contrast survive in the settings; values no step allows are ignored.
void ViewTest::settingsAreRememberedAndBadOnesIgnored() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("view.ini"));
    {
        QSettings settings(path, QSettings::IniFormat);
        QCOMPARE(ViewSettings::load(settings).zoom, 100);
        QCOMPARE(ViewSettings::load(settings).highContrast, false);
        ViewSettings{175, true}.save(settings);
    }
    {
        QSettings settings(path, QSettings::IniFormat);
        const ViewSettings view = ViewSettings::load(settings);
        QCOMPARE(view.zoom, 175);
        QCOMPARE(view.highContrast, true);
        for (const QVariant& bad :
             {QVariant(130), QVariant(QStringLiteral("big")), QVariant(-1), QVariant(100000)}) {
            settings.setValue(QStringLiteral("view/zoom"), bad);
            QCOMPARE(ViewSettings::load(settings).zoom, 100);
        }
    }
}

void ViewTest::zoomOptionValues_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("zoom"); // 0: refused
    QTest::newRow("150") << "150" << 150;
    QTest::newRow("200%") << "200%" << 200;
    QTest::newRow("100") << "100" << 100;
    QTest::newRow("between steps") << "130" << 0;
    QTest::newRow("above the range") << "250" << 0;
    QTest::newRow("below the range") << "75" << 0;
    QTest::newRow("a factor") << "1.5" << 0;
    QTest::newRow("empty") << "" << 0;
    QTest::newRow("words") << "big" << 0;
}

void ViewTest::zoomOptionValues() {
    QFETCH(QString, text);
    QFETCH(int, zoom);
    QString error;
    const std::optional<int> parsed = ViewSettings::parseZoom(text, &error);
    QCOMPARE(parsed.value_or(0), zoom);
    if (!parsed) {
        QVERIFY(error.contains(QStringLiteral("--zoom")));
        QVERIFY(error.contains(QStringLiteral("100, 125, 150, 175, 200")));
    }
}

// While paused, → carries out one step and the run stays paused; while running it does
// nothing of the kind. Demo delays are measured with a clock the test moves.
void ViewTest::arrowStepsAPausedRunOneStep() {
    form.reset();
    class StepClock final : public ulvamir::PacerClock {
    public:
        Time now() override { return Time() + std::chrono::seconds(seconds.load()); }
        void waitUntil(std::unique_lock<std::mutex>& lock, std::condition_variable& wake,
                       Time) override {
            waiting = true;
            wake.wait(lock);
        }
        std::atomic<int> seconds{0};
        std::atomic<bool> waiting{false};
    } clock;
    ProgramWindows windows(&clock);
    TMainForm* f = windows.form();
    QVERIFY(QTest::qWaitForWindowExposed(f));
    f->DemoRB->setChecked(true);
    f->NEdit->setText(QStringLiteral("100"));
    f->pComboBox->setEditText(QStringLiteral("99999")); // no errors: a new block every step
    f->Start->click();
    // The first step is shown, and its delay goes on until the clock moves.
    QVERIFY(QTest::qWaitFor([&] { return clock.waiting.load(); }));
    QCOMPARE(f->runState().Nsent.load(), 1);
    QTest::mouseClick(f->Pause, Qt::LeftButton);
    QCOMPARE(f->runControl().state(), RunControl::State::Paused);
    clock.seconds = 3600;
    f->pacer().setSpeed(f->pacer().speed()); // wakes the delay, which is over
    QVERIFY2(QTest::qWaitFor([&] { return f->runState().Steps.load() == 1; }),
             qPrintable(QStringLiteral("steps %1, sent %2")
                            .arg(f->runState().Steps.load())
                            .arg(f->runState().Nsent.load())));

    f->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(f));
    f->Pause->setFocus();
    for (std::int32_t step = 2; step <= 4; ++step) {
        QTest::keyClick(f->Pause, Qt::Key_Right);
        QVERIFY(QTest::qWaitFor([&] { return f->runState().Steps.load() == step; }));
        QCOMPARE(f->runState().Nsent.load(), step);
        QCOMPARE(f->runControl().state(), RunControl::State::Paused);
        QCOMPARE(f->Pause->text(), QStringLiteral("Возобновить"));
        // The step is on the screen: its group is the one marked.
        QTRY_COMPARE(f->timelineDelegate(0)->newestGroup(), step - 1);
    }
    QVERIFY(f->Pause->toolTip().contains(QStringLiteral("→")));
    // In a text field → moves the cursor instead.
    f->NEdit->setFocus();
    f->NEdit->setCursorPosition(0);
    QTest::keyClick(f->NEdit, Qt::Key_Right);
    QCOMPARE(f->NEdit->cursorPosition(), 1);
    QCoreApplication::processEvents();
    QCOMPARE(f->runState().Steps.load(), 4);

    f->Stop->click();
    QVERIFY(windows.watcher()->waitForBoxes(1));
    QCOMPARE(windows.watcher()->seen.last().nsent, QStringLiteral("4"));
}

QTEST_MAIN(ViewTest)
#include "ViewTest.moc"
