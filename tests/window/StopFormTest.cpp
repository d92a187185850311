// Tests of the results dialog: layout, contents and closing with OK.
#include <QtTest>

#include <QRegularExpression>

#include "FormFonts.h"
#include "StopUnit.h"
#include "TabChain.h"

// Qt Test runs each slot on a fresh TStopForm, so no state carries from one test to the next;
// geometry runs once for each row that geometry_data adds.
class StopFormTest : public QObject {
    Q_OBJECT

private slots:
    void contents();
    void geometry_data();
    void geometry();
    void labelsFit();
    void closesWithOk();
    void showsAgainWithNewValues();
};

void StopFormTest::contents() {
    TStopForm form;
    QCOMPARE(form.objectName(), QStringLiteral("StopForm"));
    // The title and label texts are compared byte for byte, spelling included, so any change to
    // these strings fails here.
    QCOMPARE(form.windowTitle(), QStringLiteral("Результаты"));
    QVERIFY(!form.isVisible());
    QCOMPARE(form.Label1->text(), QStringLiteral("Колличество переспросов"));
    QCOMPARE(form.Label2->text(), QStringLiteral("Всего переданно"));
    QCOMPARE(form.Button1->text(), QStringLiteral("OK"));
    // The results are shown, not edited; they can be selected and copied.
    QVERIFY(form.NresEdit->isReadOnly() && form.NresEdit->text().isEmpty());
    QVERIFY(form.NEdit->isReadOnly() && form.NEdit->text().isEmpty());
    // Each result field needs a tooltip with at least four lowercase Cyrillic letters in a row,
    // that is, some Russian word, whatever its wording.
    for (QWidget* field : {static_cast<QWidget*>(form.NresEdit), static_cast<QWidget*>(form.NEdit)})
        QVERIFY2(field->toolTip().contains(QRegularExpression(QStringLiteral("[а-яё]{4}"))),
                 qPrintable(field->objectName()));
    QCOMPARE(form.pos(), QPoint(TStopForm::kLeft, TStopForm::kTop));
    // The dialog's background must be the same colour as its buttons.
    QCOMPARE(form.palette().color(QPalette::Window), form.palette().color(QPalette::Button));
    // tabChain skips disabled, unnamed and qt_-prefixed widgets, so only these three named
    // controls are expected, starting from OK.
    QCOMPARE(tabChain(form.Button1), (QStringList{"Button1", "NresEdit", "NEdit"}));
}

void StopFormTest::geometry_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("rect");
    // Rectangles are x, y, width and height in the dialog's coordinates; for example, Button1
    // spans x 64 to 138 and y 104 to 128.
    QTest::newRow("Label1") << "Label1" << QRect(8, 8, 175, 16);
    QTest::newRow("NresEdit") << "NresEdit" << QRect(8, 24, 121, 21);
    QTest::newRow("Label2") << "Label2" << QRect(8, 56, 113, 16);
    QTest::newRow("NEdit") << "NEdit" << QRect(8, 72, 121, 21);
    QTest::newRow("Button1") << "Button1" << QRect(64, 104, 75, 25);
}

void StopFormTest::geometry() {
    QFETCH(QString, name);
    QFETCH(QRect, rect);
    TStopForm form;
    auto* widget = form.findChild<QWidget*>(name);
    QVERIFY(widget);
    QCOMPARE(widget->geometry(), rect);
    // Besides its exact place, each control must lie wholly inside the dialog.
    QVERIFY(form.rect().contains(widget->geometry()));
}

void StopFormTest::labelsFit() {
    TStopForm form;
    for (const QLabel* label : {form.Label1, form.Label2}) {
        QCOMPARE(label->font().pixelSize(), 13);
        QCOMPARE(QFontInfo(label->font()).family(), QString::fromLatin1(FormFonts::kSubstitute));
        // Each label's text, measured in its own 13-pixel substitute font, must fit within the
        // label's width.
        QVERIFY2(QFontMetrics(label->font()).horizontalAdvance(label->text()) <= label->width(),
                 qPrintable(label->objectName()));
    }
}

void StopFormTest::closesWithOk() {
    TStopForm form;
    form.NresEdit->setText(QStringLiteral("0"));
    form.NEdit->setText(QStringLiteral("0"));
    bool clicked = false;
    // exec() runs its own event loop, so this zero-delay timer fires while the dialog is already
    // shown. If a check fails and the lambda returns early, clicked stays false, and the check
    // after exec catches it.
    QTimer::singleShot(0, &form, [&] {
        QVERIFY(form.isVisible() && form.isModal());
        QCOMPARE(form.NresEdit->text(), QStringLiteral("0"));
        QTest::mouseClick(form.Button1, Qt::LeftButton);
        clicked = true;
    });
    QCOMPARE(form.exec(), int(QDialog::Accepted));
    QVERIFY(clicked);
    QVERIFY(!form.isVisible());
}

void StopFormTest::showsAgainWithNewValues() {
    TStopForm form;
    // The same dialog is opened twice, to show that the second opening shows the newly set values
    // and not those of the first.
    for (const auto& [nres, nsent] : {std::pair{"3", "3000"}, std::pair{"0", "0"}}) {
        form.NresEdit->setText(QString::fromLatin1(nres));
        form.NEdit->setText(QString::fromLatin1(nsent));
        QString shownNres, shownNsent;
        QTimer::singleShot(0, &form, [&] {
            shownNres = form.NresEdit->text();
            shownNsent = form.NEdit->text();
            form.Button1->click();
        });
        QCOMPARE(form.exec(), int(QDialog::Accepted));
        QCOMPARE(shownNres, QString::fromLatin1(nres));
        QCOMPARE(shownNsent, QString::fromLatin1(nsent));
    }
}

QTEST_MAIN(StopFormTest)
#include "StopFormTest.moc"
