// Tests of the standard error display and of the application object that uses it.
#include <QAbstractButton>
#include <QFileInfo>
#include <QMessageBox>
#include <QtTest>
#include <functional>
#include <stdexcept>

#include "ConversionError.h"
#include "ErrorDisplay.h"
#include "ErrorMessage.h"
#include "ParameterError.h"
#include "SimulatorApplication.h"

namespace {

// What the error box showed when it was found.
struct ShownBox {
    // Stays false when no message box was ever found.
    bool found = false;
    QString objectName, title, text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QStringList buttons;
};

// Closes the next modal box from within its own event loop, noting what it showed.
void closeNextBox(ShownBox& shown) {
    // ErrorDisplay::show blocks in the box's own event loop, so this zero-delay timer runs inside
    // it; shown is held by reference and must outlive the box.
    QTimer::singleShot(0, qApp, [&shown] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) {
            // Rescheduling until a QMessageBox is the active modal widget copes with the box
            // opening after the first timer fires.
            closeNextBox(shown); // not up yet
            return;
        }
        shown.found = true;
        shown.objectName = box->objectName();
        shown.title = box->windowTitle();
        shown.text = box->text();
        shown.icon = box->icon();
        for (QAbstractButton* button : box->buttons())
            shown.buttons << button->text();
        // Clicking OK closes the box and ends its event loop, letting the blocked show call
        // return.
        box->button(QMessageBox::Ok)->click();
    });
}

// An object whose event handler throws what it is given.
class Thrower : public QObject {
public:
    // Called for each User event; whatever it throws leaves the event handler.
    std::function<void()> raise;
    int handled = 0;

protected:
    bool event(QEvent* event) override {
        if (event->type() != QEvent::User)
            return QObject::event(event);
        // The counter goes up before raising, so an event whose handler throws still counts.
        ++handled;
        raise();
        return true;
    }
};

} // namespace

class ErrorDisplayTest : public QObject {
    Q_OBJECT

private slots:
    void fullStopRule_data();
    void fullStopRule();
    void caption();
    void messageOfEachKind_data();
    void messageOfEachKind();
    void showsBox();
    void escapedErrorIsShownAndTheProgramGoesOn_data();
    void escapedErrorIsShownAndTheProgramGoesOn();
};

// The rows show the rule: a full stop is added after a letter, digit, slash or colon, but not
// after a full stop, exclamation mark, closing bracket, comma, hyphen, quote or space; an empty
// message stays empty.
void ErrorDisplayTest::fullStopRule_data() {
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("shown");
    const QString invalid = QStringLiteral("'abc' is not a valid integer value");
    QTest::newRow("letter") << invalid << invalid + ".";
    QTest::newRow("full stop") << "Done."
                               << "Done.";
    QTest::newRow("exclamation") << "Stop!"
                                 << "Stop!";
    QTest::newRow("closing bracket") << "(k)"
                                     << "(k)";
    QTest::newRow("comma") << "a,"
                           << "a,";
    QTest::newRow("hyphen") << "a-"
                            << "a-";
    QTest::newRow("slash") << "a/"
                           << "a/.";
    QTest::newRow("digit") << "k = 4"
                           << "k = 4.";
    QTest::newRow("colon") << "value:"
                           << "value:.";
    QTest::newRow("quote") << "'x'"
                           << "'x'";
    QTest::newRow("space") << "a "
                           << "a ";
    QTest::newRow("Cyrillic") << "Ошибка"
                              << "Ошибка.";
    QTest::newRow("empty") << ""
                           << "";
}

void ErrorDisplayTest::fullStopRule() {
    QFETCH(QString, message);
    QFETCH(QString, shown);
    QCOMPARE(ErrorDisplay::text(message), shown);
}

void ErrorDisplayTest::caption() {
    const QString name = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    QVERIFY(!name.isEmpty());
    // The caption is the file name of the running executable, without its directory.
    QCOMPARE(ErrorDisplay::caption(), name);
}

void ErrorDisplayTest::messageOfEachKind_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("message");
    QTest::newRow("conversion") << 0 << QStringLiteral("ж");
    QTest::newRow("parameter") << 1 << QStringLiteral("Число блоков не может быть меньше 0");
    QTest::newRow("standard") << 2 << QStringLiteral("сбой: bad_alloc");
}

// A conversion error is made from the text that failed; the others from their message.
QString expectedMessage(int kind, const QString& text) {
    // The text "ж" gives "'ж' is not a valid integer value".
    return kind == 0 ? QStringLiteral("'%1' is not a valid integer value").arg(text) : text;
}

void ErrorDisplayTest::messageOfEachKind() {
    QFETCH(int, kind);
    QFETCH(QString, message);
    const std::u16string text = message.toStdU16String();
    QString got;
    try {
        if (kind == 0)
            throw ulvamir::ConversionError(text);
        if (kind == 1)
            throw ulvamir::ParameterError(text);
        // Any other kind is a std::runtime_error; all three are caught as std::exception and
        // passed to ErrorMessage::of.
        throw std::runtime_error(message.toStdString());
    } catch (const std::exception& error) {
        got = ErrorMessage::of(error);
    }
    QCOMPARE(got, expectedMessage(kind, message));
}

void ErrorDisplayTest::showsBox() {
    ShownBox shown;
    closeNextBox(shown);
    // Returns only after closeNextBox has clicked OK.
    ErrorDisplay::show(QStringLiteral("'' is not a valid integer value"));
    QVERIFY(shown.found);
    QCOMPARE(shown.objectName, QString::fromLatin1(ErrorDisplay::kObjectName));
    QCOMPARE(shown.title, ErrorDisplay::caption());
    // The shown text has the full stop the rule adds after a quote mark ending in a letter of the
    // message.
    QCOMPARE(shown.text, QStringLiteral("'' is not a valid integer value."));
    QCOMPARE(shown.icon, QMessageBox::Critical);
    QCOMPARE(shown.buttons, QStringList{QStringLiteral("OK")});
}

void ErrorDisplayTest::escapedErrorIsShownAndTheProgramGoesOn_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("shown");
    QTest::newRow("conversion") << 0 << QStringLiteral("5 ")
                                << QStringLiteral("'5 ' is not a valid integer value.");
    QTest::newRow("parameter") << 1 << QStringLiteral("Число блоков меньше нуля")
                               << QStringLiteral("Число блоков меньше нуля.");
    QTest::newRow("standard") << 2 << QStringLiteral("vector::reserve")
                              << QStringLiteral("vector::reserve.");
    QTest::newRow("standard ending in a full stop")
        << 2 << QStringLiteral("Отказ.") << QStringLiteral("Отказ.");
}

// The exception leaves an event handler; the box below shows it was turned into the error display,
// and the second event shows that handling goes on.
void ErrorDisplayTest::escapedErrorIsShownAndTheProgramGoesOn() {
    QFETCH(int, kind);
    QFETCH(QString, message);
    QFETCH(QString, shown);
    Thrower thrower;
    const std::u16string text = message.toStdU16String();
    thrower.raise = [&] {
        if (kind == 0)
            throw ulvamir::ConversionError(text);
        if (kind == 1)
            throw ulvamir::ParameterError(text);
        // A std::length_error stands for any standard exception that is not one of the program's
        // own.
        throw std::length_error(message.toStdString());
    };

    ShownBox box;
    closeNextBox(box);
    QCoreApplication::postEvent(&thrower, new QEvent(QEvent::User));
    // Posted and then delivered at once, so the handler runs, and the box opens and closes, before
    // this returns.
    QCoreApplication::sendPostedEvents(&thrower, QEvent::User);
    QCOMPARE(thrower.handled, 1);
    QVERIFY(box.found);
    QCOMPARE(box.title, ErrorDisplay::caption());
    QCOMPARE(box.text, shown);
    QCOMPARE(box.icon, QMessageBox::Critical);
    QCOMPARE(box.buttons, QStringList{QStringLiteral("OK")});

    // The next event is handled as usual.
    thrower.raise = [] {};
    QCoreApplication::postEvent(&thrower, new QEvent(QEvent::User));
    QCoreApplication::sendPostedEvents(&thrower, QEvent::User);
    QCOMPARE(thrower.handled, 2);
}

int main(int argc, char* argv[]) {
    // A SimulatorApplication, so exceptions escaping event handlers in these tests pass through
    // its handling.
    SimulatorApplication application(argc, argv);
    ErrorDisplayTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "ErrorDisplayTest.moc"
