// The simulator's Russian texts, byte for byte as the windows have always shown them.
#include <QtTest>

#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTranslator>

#include "DisplayTexts.h"
#include "DisplayWords.h"
#include "ErrorMessage.h"
#include "Language.h"

#include "MainUnit.h"
#include "ModalWatcher.h"
#include "ProgramWindows.h"
#include "StopUnit.h"
#include "WidgetTexts.h"

namespace {

const QString kFixture = QStringLiteral(ULVAMIR_FIXTURES "/simulator-texts-ru.txt");

// The values Start refuses, one per kind of box, with the field they are typed into.
struct Refused {
    const char* field;
    const char* text;
};
constexpr Refused kRefused[] = {
    {"kEdit", "4"}, {"kEdit", "51"},       {"NEdit", "-1"}, {"pComboBox", "-1"},
    {"hEdit", "0"}, {"hEdit", "99999999"}, {"kEdit", "y5"}, {"NEdit", ""},
};

void type(TMainForm* form, const char* field, const QString& text) {
    if (auto* edit = form->findChild<QLineEdit*>(QLatin1String(field)))
        edit->setText(text);
    else
        form->pComboBox->setCurrentText(text);
}

QString shownIn(TMainForm* form, const char* field) {
    if (auto* edit = form->findChild<QLineEdit*>(QLatin1String(field)))
        return edit->text();
    return form->pComboBox->currentText();
}

// The simulator's catalogue of a language installed for as long as the object lives (none for
// Russian, the source language).
class Catalogue {
public:
    explicit Catalogue(Language::Code code) {
        if (code == Language::Code::Russian)
            return;
        loaded = translator_.load(Language::cataloguePath(QStringLiteral("ulvamir"), code)) &&
                 QCoreApplication::installTranslator(&translator_);
    }
    ~Catalogue() { QCoreApplication::removeTranslator(&translator_); }
    Catalogue(const Catalogue&) = delete;
    Catalogue& operator=(const Catalogue&) = delete;

    bool loaded = true;

private:
    QTranslator translator_;
};

bool hasCyrillic(const QString& text) {
    static const QRegularExpression cyrillic(QStringLiteral("[\\x{0400}-\\x{04FF}]"));
    return text.contains(cyrillic);
}

QString shownWord(std::u16string_view word) {
    return DisplayTexts::shown(word);
}

} // namespace

Q_DECLARE_METATYPE(Language::Code)

class SimulatorTextsTest : public QObject {
    Q_OBJECT

private slots:
    void russianTextsAreUnchanged();
    void englishReplacesEveryRussianText();
    void everyTextFitsItsControl_data();
    void everyTextFitsItsControl();

private:
    // The texts of both windows at rest, the Pause button's on a paused run, and every box
    // that Start answers a refused value with.
    static QStringList simulatorTexts();
};

QStringList SimulatorTextsTest::simulatorTexts() {
    ProgramWindows windows;
    TMainForm* form = windows.form();
    QStringList texts = WidgetTexts::lines(WidgetTexts::of(form));
    texts += WidgetTexts::lines(WidgetTexts::of(windows.stopForm()));

    form->DemoRB->setChecked(true);
    form->NEdit->setText(QStringLiteral("1000000"));
    form->Start->click();
    if (!QTest::qWaitFor([&] { return form->runState().Nsent.load() > 0; }))
        return {QStringLiteral("the demonstration run did not start")};
    form->Pause->click();
    texts << QStringLiteral("paused Pause.text: ") + form->Pause->text()
          << QStringLiteral("paused Pause.toolTip: ") + form->Pause->toolTip();
    form->Stop->click();
    if (!windows.watcher()->waitForBoxes(1))
        return {QStringLiteral("the stopped run showed no results")};
    form->NEdit->setText(QStringLiteral("3000"));
    form->ExpRB->setChecked(true);

    for (const Refused& refused : kRefused) {
        const int before = static_cast<int>(windows.watcher()->seen.size());
        const QString kept = shownIn(form, refused.field);
        type(form, refused.field, QString::fromLatin1(refused.text));
        form->Start->click();
        if (!windows.watcher()->waitForBoxes(before + 1))
            return {QStringLiteral("no box for ") + QLatin1String(refused.text)};
        const ModalWatcher::SeenBox& box = windows.watcher()->seen.last();
        const QString field = QLatin1String(refused.field) + QLatin1Char('=') +
                              QLatin1String(refused.text) + QLatin1Char(' ');
        texts << field + QStringLiteral("box.title: ") + box.title
              << field + QStringLiteral("box.text: ") + box.text
              << field + QStringLiteral("box.buttons: ") + box.buttons.join(QLatin1Char('|'));
        type(form, refused.field, kept);
    }
    return texts;
}

void SimulatorTextsTest::russianTextsAreUnchanged() {
    const QStringList texts = simulatorTexts();
    QVERIFY2(texts.size() > 1, qPrintable(texts.value(0)));
    const QByteArray shown = texts.join(QLatin1Char('\n')).toUtf8() + '\n';
    // ULVAMIR_UPDATE_FIXTURE=1 writes the texts shown now as the fixture: only after a
    // deliberate change of a Russian text.
    if (qEnvironmentVariableIsSet("ULVAMIR_UPDATE_FIXTURE")) {
        QFile out(kFixture);
        QVERIFY(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(shown);
        return;
    }
    QFile in(kFixture);
    QVERIFY2(in.open(QIODevice::ReadOnly), qPrintable(kFixture));
    const QStringList expected = QString::fromUtf8(in.readAll()).split(QLatin1Char('\n'));
    const QStringList actual = QString::fromUtf8(shown).split(QLatin1Char('\n'));
    for (qsizetype i = 0; i < std::min(expected.size(), actual.size()); ++i)
        QCOMPARE(actual[i], expected[i]);
    QCOMPARE(actual.size(), expected.size());
}

void SimulatorTextsTest::englishReplacesEveryRussianText() {
    QFile in(kFixture);
    QVERIFY(in.open(QIODevice::ReadOnly));
    const QStringList russian = QString::fromUtf8(in.readAll()).trimmed().split(QLatin1Char('\n'));
    const Catalogue english(Language::Code::English);
    QVERIFY2(english.loaded, "the simulator's English catalogue was not built");
    const QStringList shown = simulatorTexts();
    QCOMPARE(shown.size(), russian.size());
    // Line by line the same control, property and state: every Russian text is replaced,
    // and no Russian word is left anywhere.
    for (qsizetype i = 0; i < shown.size(); ++i) {
        const QString where = russian[i].section(QStringLiteral(": "), 0, 0);
        QCOMPARE(shown[i].section(QStringLiteral(": "), 0, 0), where);
        QVERIFY2(!hasCyrillic(shown[i]), qPrintable(shown[i]));
        if (hasCyrillic(russian[i]))
            QVERIFY2(shown[i] != russian[i], qPrintable(shown[i]));
    }
    // What a run writes into the display, and the error of no known kind.
    for (const std::u16string_view word : ulvamir::DisplayWords::kAll) {
        QVERIFY(!shownWord(word).isEmpty());
        QVERIFY2(!hasCyrillic(shownWord(word)), qPrintable(shownWord(word)));
    }
    QVERIFY(!hasCyrillic(ErrorMessage::unknown()) && !ErrorMessage::unknown().isEmpty());
}

void SimulatorTextsTest::everyTextFitsItsControl_data() {
    QTest::addColumn<Language::Code>("language");
    QTest::newRow("ru") << Language::Code::Russian;
    QTest::newRow("en") << Language::Code::English;
}

void SimulatorTextsTest::everyTextFitsItsControl() {
    QFETCH(Language::Code, language);
    const Catalogue catalogue(language);
    QVERIFY(catalogue.loaded);
    // In Russian the display words are the engine's own.
    if (language == Language::Code::Russian)
        for (const std::u16string_view word : ulvamir::DisplayWords::kAll)
            QCOMPARE(shownWord(word), QString::fromStdU16String(std::u16string(word)));
    ProgramWindows windows;
    const auto fits = [](QWidget* widget, const QString& text, int room) {
        const int needed = widget->fontMetrics().horizontalAdvance(text);
        if (needed <= room)
            return true;
        qWarning("%s: \"%s\" needs %d pixels, has %d", qPrintable(widget->objectName()),
                 qPrintable(text), needed, room);
        return false;
    };
    for (QWidget* window :
         {static_cast<QWidget*>(windows.form()), static_cast<QWidget*>(windows.stopForm())}) {
        for (QLabel* label : window->findChildren<QLabel*>())
            QVERIFY(fits(label, label->text(), label->contentsRect().width()));
        // A push button's text within its margins (its size hint has a minimum width of
        // its own); a radio button's indicator and text within its width.
        for (QPushButton* button : window->findChildren<QPushButton*>())
            QVERIFY(
                fits(button, button->text(),
                     button->width() - 2 * button->style()->pixelMetric(QStyle::PM_ButtonMargin)));
        for (QRadioButton* button : window->findChildren<QRadioButton*>())
            QVERIFY2(button->sizeHint().width() <= button->width(),
                     qPrintable(button->objectName() + QStringLiteral(": ") + button->text()));
        for (QGroupBox* group : window->findChildren<QGroupBox*>())
            QVERIFY(fits(group, group->title(), group->width() - 16));
    }
    TMainForm* form = windows.form();
    // The Pause button's other caption, and the status line's modes.
    const QString resume = QCoreApplication::translate("TMainForm", "Возобновить");
    QVERIFY(fits(form->Pause, resume,
                 form->Pause->width() - 2 * form->style()->pixelMetric(QStyle::PM_ButtonMargin)));
    QVERIFY(fits(form->StatLable, shownWord(ulvamir::DisplayWords::kNormalMode),
                 form->StatLable->width()));
    QVERIFY(fits(form->StatLable, shownWord(ulvamir::DisplayWords::kRerequestMode),
                 form->StatLable->width()));
    // The fixed labels of the tables, and the words a run writes into the timelines.
    for (QTableWidget* table : {form->PGrid, form->AGrid, form->BGrid}) {
        // The text starts after the style's margin and may reach the cell's right edge.
        const int margins =
            table->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, table) + 1;
        for (int row = 0; row < table->rowCount(); ++row)
            for (int column = 0; column < table->columnCount(); ++column)
                if (const QTableWidgetItem* item = table->item(row, column))
                    QVERIFY(fits(table, item->text(), table->columnWidth(column) - margins));
        if (table != form->PGrid)
            for (const std::u16string_view word :
                 {ulvamir::DisplayWords::kBlocked, ulvamir::DisplayWords::kRequest})
                QVERIFY(fits(table, shownWord(word), table->columnWidth(1) - margins));
    }
}

QTEST_MAIN(SimulatorTextsTest)
#include "SimulatorTextsTest.moc"
