// The protocols window: a bad field is named and changes nothing else; the keys drive every
// lane; a click on a block makes it hit; the summary at the slowest lane's end; a far jump
// and scrolling back show the same rows.
#include <QtTest>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPainter>
#include <QProcess>
#include <QRadioButton>
#include <QTableWidget>

#include "ChartTextCache.h"
#include "LaneChart.h"
#include "LanePicture.h"
#include "LaneWorker.h"
#include "LossScenario.h"
#include "ProtocolRegistry.h"
#include "ProtocolsWindow.h"

namespace {

using Id = LaneParameter::Id;

LaneSetup small(const char* losses = "") {
    LaneSetup setup;
    setup.N = 8;
    setup.h = 3;
    setup.losses = losses;
    return setup;
}

// Waits for a snapshot on screen that satisfies what; false after the limit.
template <typename What> bool waitFor(ProtocolsWindow& window, What what, int limitMs = 20000) {
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < limitMs) {
        if (window.shown() && what(*window.shown()))
            return true;
        QSignalSpy shown(&window, &ProtocolsWindow::snapshotShown);
        shown.wait(200);
    }
    return false;
}

bool atClock(ProtocolsWindow& window, std::int64_t step) {
    return waitFor(window, [&](const LaneSnapshot& s) { return s.clock == step && !s.seeking; });
}

} // namespace

class ProtocolsWindowTest : public QObject {
    Q_OBJECT
private slots:
    void badFieldChangesNothingElse_data();
    void badFieldChangesNothingElse();
    void keysDriveEveryLane();
    void clickMakesABlockHit();
    void summaryAtTheSlowestEnd();
    void farJumpAndScrollBack();
    void exportIsTheCommandsChart();
    void badScenarioFileIsNamedInRussian();
    void headLinesWrapAtEveryZoom();
    void screenDrawsWhatAFileDraws();
    void unusedWayIsNoted();
};

void ProtocolsWindowTest::badFieldChangesNothingElse_data() {
    // A parameter's Id, or -1 the scenario, -2 the protocols, -3 the step to go to, -4 the
    // chart's steps "A:B".
    QTest::addColumn<int>("field");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");
    const auto row = [](const char* name, int field, const char* text, const char* message) {
        QTest::newRow(name) << field << QString::fromUtf8(text) << QString::fromUtf8(message);
    };
    row("k below", static_cast<int>(Id::K), "4", "k: 4 — вне пределов от 5 до 50");
    row("k text", static_cast<int>(Id::K), "пять", "k: «пять» — не целое число");
    row("N 0", static_cast<int>(Id::N), "0", "N: 0 — вне пределов от 1 до 10000000");
    row("h above", static_cast<int>(Id::H), "10001", "h: 10001 — вне пределов от 1 до 10000");
    row("p negative", static_cast<int>(Id::P), "-1", "p: -1 — вне пределов");
    row("p never through", static_cast<int>(Id::P), "5", "p: у протокола");
    row("W 0", static_cast<int>(Id::Window), "0", "W: 0 — вне пределов от 1 до 100");
    row("seed text", static_cast<int>(Id::Seed), "1e3", "Зерно: «1e3» — не целое число");
    // A refused scenario is phrased in the window's language, naming the item and the limit.
    row("attempt 0", -1, "3:0", "Сценарий потерь: «3:0» — попытки считаются с 1");
    row("block beyond N", -1, "1:1 8:1",
        "Сценарий потерь: «8:1» — блока нет: в прогоне блоки от 0 до 7");
    row("scenario text", -1, "три", "Сценарий потерь: «три» — не пункт сценария");
    row("block text", -1, "x:1",
        "Сценарий потерь: «x:1» — блок должен быть целым числом от 0 до 2147483646");
    row("attempt huge", -1, "B2:99999999999",
        "Сценарий потерь: «B2:99999999999» — попытка должна быть целым числом от 1 до 2147483647");
    row("scenario empty", -1, "", "Сценарий потерь пуст");
    row("no protocol", -2, "none", "Протоколы: отметьте хотя бы один");
    row("five protocols", -2, "all", "Протоколы: отмечено 5, дорожек не больше 4");
    row("step text", -3, "abc", "К шагу: «abc» — не номер шага");
    row("step negative", -3, "-4", "К шагу: «-4» — не номер шага");
    row("chart backwards", -4, "5:2", "Диаграмма шагов: «5–2»");
    row("chart from 0", -4, "0:9", "Диаграмма шагов: «0–9»");
    row("chart too long", -4, "1:201",
        "Диаграмма шагов: «1–201» — нужны шаги A–B от 1, не больше 200");
    row("chart text", -4, "a:b", "Диаграмма шагов: «a–b»");
}

// The lanes run a setup at step 5; a bad value in one field is named in the message line, and
// the lanes, their step and the other fields stay as they were.
void ProtocolsWindowTest::badFieldChangesNothingElse() {
    QFETCH(int, field);
    QFETCH(QString, text);
    QFETCH(QString, message);
    ProtocolsWindow window;
    window.show();
    window.start(small());
    window.goToStep(5);
    QVERIFY(atClock(window, 5));
    const LaneSetup before = window.setup();
    const std::uint64_t generation = window.shown()->generation;

    if (field == -1) {
        window.scenarioChoice()->setChecked(true);
        window.lossesField()->setText(text);
    } else if (field == -2) {
        for (std::size_t i = 0; i < ulvamir::ProtocolRegistry::all().size(); ++i)
            window.protocolBox(i)->setChecked(text == QLatin1String("all"));
    } else if (field == -3) {
        window.jumpField()->setText(text);
        QTest::keyClick(window.jumpField(), Qt::Key_Return);
    } else if (field == -4) {
        window.exportFromField()->setText(text.section(QLatin1Char(':'), 0, 0));
        window.exportToField()->setText(text.section(QLatin1Char(':'), 1, 1));
        window.chooseExport();
    } else if (static_cast<Id>(field) == Id::P) {
        window.pField()->setCurrentText(text);
    } else {
        window.field(static_cast<Id>(field))->setText(text);
    }
    if (field >= -2)
        QVERIFY(!window.apply());
    QVERIFY2(window.message().startsWith(message), qPrintable(window.message()));
    QVERIFY(window.setup() == before);
    // The lanes go on as they were: the same run, at the same step.
    window.stepForward();
    QVERIFY(atClock(window, 6));
    QCOMPARE(window.shown()->generation, generation);
    // The other fields keep their values.
    for (const Id id : {Id::K, Id::N, Id::H, Id::Window})
        if (field != static_cast<int>(id))
            QCOMPARE(window.field(id)->text(), QString::number(before.value(id)));
}

// Space plays and pauses, the arrows step every lane, Home goes back to step 0.
void ProtocolsWindowTest::keysDriveEveryLane() {
    ProtocolsWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    LaneSetup setup = small();
    setup.N = 200;
    window.start(setup);
    window.chart()->setFocus();
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(window.chart(), Qt::Key_Right);
    QVERIFY(atClock(window, 3));
    QTest::keyClick(window.chart(), Qt::Key_Left);
    QVERIFY(atClock(window, 2));
    for (const LaneView& lane : window.shown()->lanes) {
        QCOMPARE(lane.counters.step, 2);
        QCOMPARE(lane.rows.size(), std::size_t{2});
    }
    window.setSpeed(20);
    QTest::keyClick(window.chart(), Qt::Key_Space);
    QVERIFY(waitFor(window, [](const LaneSnapshot& s) { return s.playing && s.clock >= 6; }));
    QTest::keyClick(window.chart(), Qt::Key_Space);
    QVERIFY(waitFor(window, [](const LaneSnapshot& s) { return !s.playing; }));
    // Paused, an arrow takes exactly one step from where play stopped.
    const std::int64_t paused = window.shown()->clock;
    QTest::keyClick(window.chart(), Qt::Key_Right);
    QVERIFY(atClock(window, paused + 1));
    QTest::keyClick(window.chart(), Qt::Key_Home);
    QVERIFY(atClock(window, 0));
    // In a text field the keys are the field's: Space types a space, no step is taken.
    window.field(Id::K)->setFocus();
    QTest::keyClick(window.field(Id::K), Qt::Key_Space);
    QTest::keyClick(window.field(Id::K), Qt::Key_Right);
    QCOMPARE(window.field(Id::K)->text(), QStringLiteral("5 "));
    QVERIFY(atClock(window, 0));
}

// A click on a block in flight makes that transmission hit: the scenario holds it, the lanes
// run again up to the same step, and the lane shows the block hit; a second click undoes it.
void ProtocolsWindowTest::clickMakesABlockHit() {
    ProtocolsWindow window;
    window.resize(1400, 900);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    LaneSetup setup = small();
    setup.p = 49999; // no errors from the generator
    setup.protocols = {ulvamir::ProtocolRegistry::find("go-back-n")};
    window.start(setup);
    window.goToStep(6);
    QVERIFY(atClock(window, 6));
    const auto point =
        ChartPainter::pointOf(QRectF(window.chart()->rect()), window.chart()->picture(),
                              window.chart()->style(), 0, 3, false);
    QTest::mouseClick(window.chart(), Qt::LeftButton, {}, point.toPoint());
    QCOMPARE(window.setup().losses, std::string("2:1"));
    QVERIFY(window.scenarioChoice()->isChecked());
    QVERIFY(waitFor(window, [](const LaneSnapshot& s) {
        return s.clock == 6 && s.lanes.size() == 1 && s.lanes[0].rows.size() >= 3 &&
               s.lanes[0].rows[2].step == 3 && s.lanes[0].rows[2].forward.hit;
    }));
    // Hit block 2 shows as the third row's block.
    QCOMPARE(window.shown()->lanes[0].rows[2].forward.block, std::int64_t{2});
    const auto again =
        ChartPainter::pointOf(QRectF(window.chart()->rect()), window.chart()->picture(),
                              window.chart()->style(), 0, 3, false);
    QTest::mouseClick(window.chart(), Qt::LeftButton, {}, again.toPoint());
    // The only item cannot go: the scenario would be empty; it stays, with a message.
    QCOMPARE(window.setup().losses, std::string("2:1"));
    QVERIFY(window.message().contains(QStringLiteral("опустел")));
}

// When the slowest lane ends the summary shows every lane side by side; before, it is hidden.
void ProtocolsWindowTest::summaryAtTheSlowestEnd() {
    ProtocolsWindow window;
    window.show();
    window.start(small("2:1"));
    window.goToStep(8);
    QVERIFY(atClock(window, 8));
    QVERIFY(!window.summaryVisible());
    window.goToStep(1000);
    QVERIFY(waitFor(window, [](const LaneSnapshot& s) { return s.lastStep > 0; }));
    const LaneSnapshot& end = *window.shown();
    QCOMPARE(end.clock, end.lastStep);
    QVERIFY(window.summaryVisible());
    // Go-back-N ends at step 12 (block 2 again at step 7, then 3..7).
    const auto& protocols = window.setup().protocols;
    const auto goBackN = std::find(protocols.begin(), protocols.end(),
                                   ulvamir::ProtocolRegistry::find("go-back-n")) -
                         protocols.begin();
    QCOMPARE(end.lanes[static_cast<std::size_t>(goBackN)].counters.step, 12);
    for (const LaneView& lane : end.lanes) {
        QVERIFY(lane.counters.ended);
        QCOMPARE(lane.counters.delivered, 8);
        QVERIFY(lane.counters.step <= end.lastStep);
    }
    window.goToStep(3);
    QVERIFY(atClock(window, 3));
    QVERIFY(!window.summaryVisible());
}

// A jump far into a long run does not wait the window, and the rows shown when scrolled back
// are the rows the step-by-step run showed.
void ProtocolsWindowTest::farJumpAndScrollBack() {
    ProtocolsWindow window;
    window.show();
    LaneSetup setup;
    setup.N = 1000000;
    setup.h = 50;
    setup.p = 999;
    setup.seed = 9;
    window.start(setup);
    window.goToStep(40);
    QVERIFY(atClock(window, 40));
    const std::vector<LaneView> early = window.shown()->lanes;
    window.goToStep(300000);
    QVERIFY(waitFor(
        window, [](const LaneSnapshot& s) { return s.clock == 300000 && !s.seeking; }, 60000));
    window.showFrom(40 - static_cast<std::int64_t>(early[0].rows.size()) + 1);
    QVERIFY(waitFor(window, [&](const LaneSnapshot& s) {
        return s.firstShown == early[0].rows.front().step && s.lanes[0].rows.size() > 0;
    }));
    for (std::size_t lane = 0; lane < early.size(); ++lane) {
        const auto& now = window.shown()->lanes[lane].rows;
        for (std::size_t i = 0; i < early[lane].rows.size(); ++i) {
            QCOMPARE(now[i].step, early[lane].rows[i].step);
            QCOMPARE(now[i].forward.block, early[lane].rows[i].forward.block);
            QCOMPARE(now[i].forward.hit, early[lane].rows[i].forward.hit);
            QCOMPARE(now[i].backward.block, early[lane].rows[i].backward.block);
        }
    }
}

// The window writes the chart of its lanes as the command line does for the same setup and
// steps, byte for byte, without waiting; a path that cannot be written is reported and leaves
// nothing behind.
void ProtocolsWindowTest::exportIsTheCommandsChart() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    ProtocolsWindow window;
    window.show();
    window.start(small("2:1"));
    const QString fromWindow = dir.filePath(QStringLiteral("window.png"));
    QSignalSpy finished(&window, &ProtocolsWindow::exportFinished);
    window.exportChart(2, 13, FilePath(fromWindow));
    QVERIFY(finished.wait(30000));
    QCOMPARE(finished.takeFirst().at(0).toString(), QString());

    const QString fromCommand = dir.filePath(QStringLiteral("command.png"));
    QProcess process;
    process.start(QStringLiteral(ULVAMIR_PROTOCOLS_PATH),
                  {QStringLiteral("--N"), QStringLiteral("8"), QStringLiteral("--h"),
                   QStringLiteral("3"), QStringLiteral("--losses"), QStringLiteral("2:1"),
                   QStringLiteral("--steps"), QStringLiteral("2:13"),
                   QStringLiteral("--export-chart"), fromCommand, QStringLiteral("--quit"),
                   // The test's window speaks the texts' own language.
                   QStringLiteral("--lang"), QStringLiteral("ru")});
    QVERIFY(process.waitForFinished(60000));
    QCOMPARE(process.exitCode(), 0);
    QFile a(fromWindow), b(fromCommand);
    QVERIFY(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
    QVERIFY(a.readAll() == b.readAll());

    window.exportChart(1, 5, FilePath(dir.filePath(QStringLiteral("no/such/folder.svg"))));
    QVERIFY(finished.wait(30000));
    QVERIFY(finished.takeFirst().at(0).toString().contains(QStringLiteral("folder.svg")));
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).size(), 2);

    // Eight blocks end long before step 100: a chart of empty rows is refused, not written.
    window.exportChart(100, 120, FilePath(dir.filePath(QStringLiteral("after.png"))));
    QVERIFY(finished.wait(30000));
    const QString afterEnd = finished.takeFirst().at(0).toString();
    QVERIFY2(afterEnd.startsWith(QStringLiteral("Диаграмма шагов: шаги 100–120 начинаются после "
                                                "последнего шага прогона ")),
             qPrintable(afterEnd));
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).size(), 2);
}

QTEST_MAIN(ProtocolsWindowTest)
// A scenario file that cannot be read or holds a bad item is refused in the window's language,
// naming the file, the line and the item; the scenario field keeps what it held.
void ProtocolsWindowTest::badScenarioFileIsNamedInRussian() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString bad = dir.filePath(QStringLiteral("bad.txt"));
    QFile file(bad);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("# hits\n1:1\n2:0\n");
    file.close();
    ProtocolsWindow window;
    window.lossesField()->setText(QStringLiteral("4:1"));
    const struct {
        QString path;
        QString message;
    } cases[] = {
        {bad,
         QStringLiteral("Сценарий потерь: %1, строка 3: «2:0» — попытки считаются с 1").arg(bad)},
        {dir.filePath(QStringLiteral("none.txt")),
         QStringLiteral("Сценарий потерь: не удаётся прочитать %1")
             .arg(dir.filePath(QStringLiteral("none.txt")))},
    };
    for (const auto& c : cases) {
        const QString error = window.loadScenario(FilePath(c.path));
        QVERIFY2(error.startsWith(c.message), qPrintable(error));
        QVERIFY2(!error.contains(QStringLiteral("line")) &&
                     !error.contains(QStringLiteral("cannot")),
                 qPrintable(error));
        QCOMPARE(window.lossesField()->text(), QStringLiteral("4:1"));
    }
}

// At every zoom the window offers, four lanes keep the chart usable. A head line too long for
// its lane is wrapped, never cut short, while there is room; the head leaves room for the
// rows at least (a tall head shrinks, then is cut, ending in "…", and shows whole as a tooltip
// over it); the ends' names stay inside their lane without touching each other.
void ProtocolsWindowTest::headLinesWrapAtEveryZoom() {
    // A line broken at a " · " drops that separator, and a word wider than the lane goes on
    // in the next line; every letter stays, in its order.
    const auto letters = [](const QStringList& lines) {
        QString all = lines.join(QString());
        all.remove(QStringLiteral("·"));
        all.remove(QStringLiteral("…"));
        all.remove(QLatin1Char(' '));
        return all;
    };
    int wrappedAt = 0, cutAt = 0;
    for (const QSize size : {QSize(1280, 800), QSize(1000, 600)}) {
        ProtocolsWindow window;
        window.resize(size);
        window.show();
        LaneSetup setup = small("2:1, B3:1");
        setup.N = 200;
        setup.h = 12;
        window.start(setup);
        window.goToStep(9);
        QVERIFY(atClock(window, 9));
        LaneChart* chart = window.chart();
        while (chart->zoomPercent() > 60)
            chart->zoom(-1);
        for (int last = -1; last != chart->zoomPercent(); chart->zoom(1)) {
            last = chart->zoomPercent();
            const QString at =
                QStringLiteral("%1×%2 at %3%").arg(size.width()).arg(size.height()).arg(last);
            const QRectF area(chart->rect());
            QVERIFY2(chart->rowsFitting() >= LaneChart::kMinRows, qPrintable(at));
            // The picture on screen is made for the rows that fit now.
            QVERIFY(waitFor(window, [&](const LaneSnapshot&) {
                const ChartPicture& p = chart->picture();
                return p.last - p.first + 1 == chart->rowsFitting();
            }));
            const ChartPicture& picture = chart->picture();
            QCOMPARE(picture.lanes.size(), std::size_t(4));
            const std::vector<QStringList> heads =
                ChartPainter::headsOf(area, picture, chart->style());
            QCOMPARE(heads.size(), picture.lanes.size());
            const std::vector<ChartPainter::Label> names =
                ChartPainter::endNamesOf(area, picture, chart->style());
            QCOMPARE(names.size(), 2 * picture.lanes.size());
            for (std::size_t i = 0; i < heads.size(); ++i) {
                const ChartLane& lane = picture.lanes[i];
                const QString whole = letters(QStringList{lane.title} + lane.headLines);
                const QString drawn = letters(heads[i]);
                // The head's top left corner: a cut head answers there with its lane.
                const QPointF corner =
                    ChartPainter::pointOf(area, picture, chart->style(), i, picture.first, false);
                const auto cut = ChartPainter::cutHeadAt(area, picture, chart->style(),
                                                         QPointF(corner.x(), area.top() + 4));
                if (drawn == whole) {
                    QVERIFY2(!cut, qPrintable(at));
                } else {
                    QVERIFY2(whole.startsWith(drawn) && heads[i].last().endsWith(u'…'),
                             qPrintable(at + QStringLiteral(": ") + heads[i].join(u'|')));
                    QVERIFY2(cut && *cut == i, qPrintable(at));
                    cutAt = last;
                }
                if (heads[i].size() > lane.headLines.size() + 1 && wrappedAt == 0)
                    wrappedAt = last;
                // The names: apart within the lane, and from the lane before.
                const QRectF left = names[2 * i].box, right = names[2 * i + 1].box;
                QVERIFY2(left.right() + 1 < right.left(), qPrintable(at));
                if (i > 0)
                    QVERIFY2(names[2 * i - 1].box.right() < left.left(), qPrintable(at));
            }
        }
        QCOMPARE(chart->zoomPercent(), 250);
    }
    // Some zoom does need more lines than the text has, and the small window at a high zoom
    // has to cut: the checks above saw both.
    QVERIFY(wrappedAt > 0);
    QVERIFY(cutAt > 0);
}

// The screen draws its texts from a cache of laid-out texts and its level and upright lines
// without smoothing; a file draws plain text. Both must show the same: every text in its place,
// at every zoom, and still after the cache has served other sizes. Only the smoothing of the
// straight lines may tell them apart (about a third of a percent of the pixels here); a text
// placed a line too high or drawn in another zoom's font changes several percent.
void ProtocolsWindowTest::screenDrawsWhatAFileDraws() {
    LaneSetup setup = small("2:1, 5:1, 5:2, B3:1");
    setup.N = 12;
    const std::optional<ChartPicture> computed = LanePicture::compute(setup, 1, 20);
    QVERIFY(computed.has_value());
    ChartPicture picture = *computed;
    picture.current = 7;
    for (ChartLane& lane : picture.lanes)
        lane.headLines = {QStringLiteral("шаг 20 · доставлено 9 · повторов 4"),
                          QStringLiteral("приёмник ждёт 9 · в буфере: 10 11")};
    const auto drawn = [&](const ChartPainter::Style& style, ChartTextCache* cache) {
        QImage image(1400, 1000, QImage::Format_ARGB32_Premultiplied);
        QPainter painter(&image);
        ChartPainter::paint(painter, QRectF(image.rect()), picture, style, cache);
        return image;
    };
    ChartTextCache cache;
    for (const double zoom : {1.0, 2.5, 0.6, 1.0}) {
        ChartPainter::Style style;
        style.fontPoints *= zoom;
        style.rowHeight *= zoom;
        const QImage screen = drawn(style, &cache), file = drawn(style, nullptr);
        qint64 differing = 0, inked = 0;
        for (int y = 0; y < file.height(); ++y)
            for (int x = 0; x < file.width(); ++x) {
                const QRgb a = screen.pixel(x, y), b = file.pixel(x, y);
                const int most =
                    std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                              std::abs(qBlue(a) - qBlue(b))});
                differing += most > 64;
                inked += qGray(b) < 128;
            }
        const double pixels = static_cast<double>(file.width()) * file.height();
        QVERIFY2(inked > pixels / 100, "the file's drawing shows the rows and their texts");
        QVERIFY2(differing < pixels / 100,
                 qPrintable(QStringLiteral("zoom %1: %2 of %3 pixels differ")
                                .arg(zoom)
                                .arg(differing)
                                .arg(pixels)));
    }
}

// Items for B -> A hit nothing when no lane runs the blocking protocol (the only one sending
// that way): the lanes run with the rest of the scenario and a note names those items; with a
// blocking lane there is nothing to note.
void ProtocolsWindowTest::unusedWayIsNoted() {
    const struct {
        const char* protocols;
        const char* note; // empty: none
    } cases[] = {
        {"go-back-n,selective-repeat", "B3:1, B5:2 — от B к A передаёт только блокирующий"},
        {"blocking,go-back-n", ""},
    };
    for (const auto& c : cases) {
        ProtocolsWindow window;
        window.show();
        LaneSetup setup = small("2:1, B3:1, B5:2");
        setup.protocols.clear();
        for (const QString& id : QString::fromUtf8(c.protocols).split(u','))
            setup.protocols.push_back(ulvamir::ProtocolRegistry::find(id.toStdString()));
        window.start(setup);
        QCOMPARE(window.setup().losses, std::string("2:1, B3:1, B5:2"));
        QVERIFY2(atClock(window, 0), c.protocols);
        const QString note = QString::fromUtf8(c.note);
        if (note.isEmpty())
            QCOMPARE(window.message(), QString());
        else
            QVERIFY2(window.message().contains(note), qPrintable(window.message()));
    }
}

#include "ProtocolsWindowTest.moc"
