// Every input field given every kind of bad or odd text, through the real window's Start.
#include <QtTest>

#include <QFileInfo>
#include <QMessageBox>
#include <memory>
#include <optional>

#include "ErrorMessage.h"
#include "MainUnit.h"
#include "ProgramWindows.h"
#include "StopUnit.h"

using SeenBox = ModalWatcher::SeenBox;

namespace {

// The texts tried in every field, each with the integer the conversion rules make of it
// (leading spaces, a sign, "$" or "0x" hexadecimal, nothing after the digits, 32 bits).
struct Sample {
    const char* name;
    QString text;
    std::optional<qint64> value; // none: not an integer
};

const QList<Sample>& samples() {
    static const QList<Sample> list{
        {"empty", QString(), std::nullopt},
        {"space before", QStringLiteral(" 7"), 7},
        {"space after", QStringLiteral("7 "), std::nullopt},
        {"plus", QStringLiteral("+5"), 5},
        {"minus one", QStringLiteral("-1"), -1},
        {"dollar hex", QStringLiteral("$FF"), 255},
        {"0x hex max", QStringLiteral("0x7FFFFFFF"), 2147483647},
        {"max", QStringLiteral("2147483647"), 2147483647},
        {"max plus one", QStringLiteral("2147483648"), std::nullopt},
        {"min", QStringLiteral("-2147483648"), -2147483648LL},
        {"digits then letter", QStringLiteral("12a"), std::nullopt},
        {"Cyrillic", QStringLiteral("двенадцать"), std::nullopt},
        // Its message shows the value's beginning, so that the box fits the screen.
        {"a thousand digits", QString(1000, QLatin1Char('9')), std::nullopt},
        {"exactly the longest shown", QString(ErrorMessage::kLongestValueShown, QLatin1Char('x')),
         std::nullopt},
    };
    return list;
}

// The other fields keep these; a run with them ends by itself at once.
constexpr int kK = 5;
constexpr int kN = 50;
constexpr int kP = 99;
constexpr int kH = 3;
// A run longer than this is stopped by the test instead of waited for.
constexpr qint64 kLongRun = 1000000;

// What Start must do with one field's text.
enum class Outcome { Warning, Error, EndsByItself, LongRun };
enum class Rerequests { Any, None, Some };

struct Expected {
    Outcome outcome = Outcome::EndsByItself;
    QString text;                      // of the warning or error box
    Rerequests nres = Rerequests::Any; // when a run ends by itself
    qint64 N = kN, k = kK, h = kH;     // of the run
};

const QString kKWarning = QStringLiteral("Длина поля данных должна быть от 5 до 50 байт");
const QString kNWarning = QStringLiteral("Кол-во передаваемых блоков не может быть отрицательным");
const QString kPWarning =
    QStringLiteral("Параметр, определяющий ошибку, не может быть отрицательным");
const QString kHWarning =
    QStringLiteral("Емкость накопителя - повторителя должна быть от 1 до 10000000");

Expected expectedFor(const QString& field, const Sample& sample) {
    Expected e;
    if (!sample.value) {
        e.outcome = Outcome::Error;
        const int longest = ErrorMessage::kLongestValueShown;
        const QString shown = sample.text.size() > longest
                                  ? sample.text.left(longest - 1) + QChar(0x2026)
                                  : sample.text;
        e.text = QStringLiteral("'%1' is not a valid integer value.").arg(shown);
        return e;
    }
    const qint64 v = *sample.value;
    const auto warn = [&](const QString& text) {
        e.outcome = Outcome::Warning;
        e.text = text;
        return e;
    };
    if (field == QLatin1String("kEdit")) {
        if (v < 5 || v > 50)
            return warn(kKWarning);
        e.k = v;
    } else if (field == QLatin1String("NEdit")) {
        if (v < 0)
            return warn(kNWarning);
        e.N = v;
        if (v > kLongRun)
            e.outcome = Outcome::LongRun;
    } else if (field == QLatin1String("pComboBox")) {
        if (v < 0)
            return warn(kPWarning);
        // Up to 7 every position is hit; from 32775 on no draw of 0..32767 can hit.
        if (v <= 7)
            e.nres = Rerequests::Some;
        else if (v >= 32775)
            e.nres = Rerequests::None;
    } else {
        if (v < 1 || v > 10000000)
            return warn(kHWarning);
        e.h = v;
    }
    return e;
}

} // namespace

class BadInputTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void startWithText_data();
    void startWithText();

private:
    void setField(const QString& field, const QString& text);
    void checkIdle();

    std::unique_ptr<ProgramWindows> windows_;
    TMainForm* form_ = nullptr;
    ModalWatcher* watcher_ = nullptr;
};

void BadInputTest::init() {
    windows_ = std::make_unique<ProgramWindows>();
    form_ = windows_->form();
    watcher_ = windows_->watcher();
}

void BadInputTest::cleanup() {
    windows_.reset();
    form_ = nullptr;
    watcher_ = nullptr;
}

// The key filter lets only digits be typed; any other text arrives as a paste would.
void BadInputTest::setField(const QString& field, const QString& text) {
    if (field == QLatin1String("pComboBox")) {
        form_->pComboBox->setEditText(text);
        QCOMPARE(form_->pComboBox->currentText(), text);
        return;
    }
    auto* edit = form_->findChild<QLineEdit*>(field);
    QVERIFY(edit);
    edit->setText(text);
    QCOMPARE(edit->text(), text);
}

void BadInputTest::checkIdle() {
    QVERIFY(!form_->running());
    QVERIFY(form_->Start->isEnabled());
    QVERIFY(!form_->Pause->isEnabled());
    QVERIFY(!form_->Stop->isEnabled());
    QVERIFY(form_->DemoRB->isEnabled() && form_->ExpRB->isEnabled());
    QCOMPARE(form_->Pause->text(), QStringLiteral("Пауза"));
    for (int row = 0; row < 18; ++row)
        QVERIFY(!form_->AGrid->item(row, 1) || form_->AGrid->item(row, 1)->text().isEmpty());
}

void BadInputTest::startWithText_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("outcome");
    QTest::addColumn<QString>("boxText");
    QTest::addColumn<int>("nres");
    QTest::addColumn<qint64>("N");
    QTest::addColumn<qint64>("k");
    QTest::addColumn<qint64>("h");
    for (const char* field : {"kEdit", "NEdit", "pComboBox", "hEdit"})
        for (const Sample& sample : samples()) {
            const Expected e = expectedFor(QLatin1String(field), sample);
            QTest::addRow("%s: %s", field, sample.name)
                << QString::fromLatin1(field) << sample.text << static_cast<int>(e.outcome)
                << e.text << static_cast<int>(e.nres) << e.N << e.k << e.h;
        }
}

void BadInputTest::startWithText() {
    QFETCH(QString, field);
    QFETCH(QString, text);
    QFETCH(int, outcome);
    QFETCH(QString, boxText);
    QFETCH(int, nres);
    QFETCH(qint64, N);
    QFETCH(qint64, k);
    QFETCH(qint64, h);

    // A finished run first, so that a refused Start has something to leave alone.
    form_->kEdit->setText(QString::number(kK));
    form_->NEdit->setText(QString::number(kN));
    form_->pComboBox->setEditText(QString::number(kP));
    form_->hEdit->setText(QString::number(kH));
    form_->Start->click();
    QVERIFY(watcher_->waitForBoxes(1));
    QVERIFY(QTest::qWaitFor([&] { return !form_->running(); }));
    const int logLines = form_->Aget->lineCount();
    const QString lastLogLine = form_->Aget->line(logLines - 1);
    const int saverRows = form_->Asaver->rowCount();
    const QString saverLast = form_->Asaver->cellText(saverRows - 1);
    const QString info = form_->Ainf->text();
    const int progress = form_->Progress->value();

    setField(field, text);
    form_->Start->click();

    switch (static_cast<Outcome>(outcome)) {
    case Outcome::Warning:
    case Outcome::Error: {
        QVERIFY(watcher_->waitForBoxes(2));
        const SeenBox& box = watcher_->seen.last();
        if (static_cast<Outcome>(outcome) == Outcome::Warning) {
            QCOMPARE(box.kind, QStringLiteral("warning"));
            QCOMPARE(box.title, QStringLiteral("Warning"));
            QCOMPARE(box.icon, int(QMessageBox::Warning));
        } else {
            QCOMPARE(box.kind, QStringLiteral("error"));
            QCOMPARE(box.title, QFileInfo(QCoreApplication::applicationFilePath()).fileName());
            QCOMPARE(box.icon, int(QMessageBox::Critical));
        }
        QCOMPARE(box.text, boxText);
        checkIdle();
        // Nothing changed: the last run's displays stay as they were.
        QCOMPARE(form_->Aget->lineCount(), logLines);
        QCOMPARE(form_->Aget->line(logLines - 1), lastLogLine);
        QCOMPARE(form_->Asaver->rowCount(), saverRows);
        QCOMPARE(form_->Asaver->cellText(saverRows - 1), saverLast);
        QCOMPARE(form_->Ainf->text(), info);
        QCOMPARE(form_->Progress->value(), progress);
        // No run is waiting to end: a Stop returns at once and shows nothing.
        form_->StopClick();
        QCoreApplication::sendPostedEvents();
        QCOMPARE(watcher_->seen.size(), 2);
        return;
    }
    case Outcome::LongRun: {
        QVERIFY(form_->running());
        QVERIFY(QTest::qWaitFor([&] { return form_->runState().Nsent.load() > 0; }));
        QTRY_COMPARE(qint64(form_->Progress->maximum()), N); // at the next refresh
        QCOMPARE(watcher_->seen.size(), 1);
        form_->Stop->click();
        QVERIFY(watcher_->waitForBoxes(2));
        const SeenBox& box = watcher_->seen.last();
        QCOMPARE(box.kind, QStringLiteral("results"));
        QVERIFY(box.nsent.toLongLong() > 0 && box.nsent.toLongLong() < N);
        QVERIFY(QTest::qWaitFor([&] { return !form_->running(); }));
        checkIdle();
        return;
    }
    case Outcome::EndsByItself: {
        QVERIFY(watcher_->waitForBoxes(2));
        const SeenBox& box = watcher_->seen.last();
        QCOMPARE(box.kind, QStringLiteral("results"));
        QCOMPARE(box.nsent, QString::number(N));
        if (static_cast<Rerequests>(nres) == Rerequests::None)
            QCOMPARE(box.nres, QStringLiteral("0"));
        else if (static_cast<Rerequests>(nres) == Rerequests::Some)
            QVERIFY(box.nres.toInt() > 0);
        QVERIFY(QTest::qWaitFor([&] { return !form_->running(); }));
        checkIdle();
        // The run used the field's value.
        QCOMPARE(qint64(form_->Ainf->text().size()), k);
        QCOMPARE(qint64(form_->Asaver->rowCount()), std::max<qint64>(h, 1));
        QCOMPARE(qint64(form_->Progress->maximum()), std::max<qint64>(N, 1));
        QCoreApplication::sendPostedEvents(); // any report still queued
        QCOMPARE(watcher_->seen.size(), 2);   // the results once
        return;
    }
    }
    QFAIL("unknown outcome");
}

QTEST_MAIN(BadInputTest)
#include "BadInputTest.moc"
