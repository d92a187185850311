// The simulator's Russian texts, byte for byte as the windows have always shown them.
#include <QtTest>

#include <QFile>
#include <QMessageBox>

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

} // namespace

class SimulatorTextsTest : public QObject {
    Q_OBJECT

private slots:
    void russianTextsAreUnchanged();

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

QTEST_MAIN(SimulatorTextsTest)
#include "SimulatorTextsTest.moc"
