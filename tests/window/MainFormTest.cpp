// Tests of the main window: layout, initial contents, fonts, fixed size, input filter, painting.
#include <QAbstractItemView>
#include <QAction>
#include <QClipboard>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGuiApplication>
#include <QMenu>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScreen>
#include <QSlider>
#include <QStyleOptionSlider>
#include <QtTest>
#include <algorithm>
#include <memory>

#include "FocusMark.h"
#include "FormFonts.h"
#include "MainUnit.h"
#include "RunParameters.h"
#include "TabChain.h"

// Each private slot is a Qt Test function. The test runner calls init() before each one and
// cleanup() after it, so every test starts from a window fresh from its constructor: the field
// texts, the focus and the slider value never carry over from an earlier test.
class MainFormTest : public QObject {
    Q_OBJECT

private slots:
    // Builds and shows a new main window, then waits until it is exposed. Grabs, focus checks and
    // clicks in the tests need a window that is mapped on screen.
    void init();
    // Destroying the window here leaves the form empty between tests, so nothing from one test can
    // be seen by the next.
    void cleanup();

    void caption();
    // Each *_data slot fills the table that the test of the same name reads with QFETCH, and the
    // test runs once per row of it.
    void geometry_data();
    void geometry();
    void refusesResize_data();
    void refusesResize();
    void initialState();
    void correspondenceTable();
    void timelineLabels();
    void timelineColumnWidth();
    void tabOrder();
    void tabWalksTheWindowWithTheFocusMarked();
    void sliderClickMovesOneTick_data();
    void sliderClickMovesOneTick();
    void fieldsAndButtonsHaveRussianToolTips_data();
    void fieldsAndButtonsHaveRussianToolTips();
    void labelsFitTheirBoxes();
    void inputFilter_data();
    void inputFilter();
    void editingShortcuts_data();
    void editingShortcuts();
    void contextMenuPasteIsNotFiltered();
    void parameterSelectorTakesAnyText();
    void ownPaintingHidesSelection_data();
    void ownPaintingHidesSelection();
    void correspondenceTableIsRightAligned();

private:
    // Owned by the fixture: set in init(), reset in cleanup(), and null in between.
    std::unique_ptr<TMainForm> form;
};

void MainFormTest::init() {
    form = std::make_unique<TMainForm>();
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
}

void MainFormTest::cleanup() {
    form.reset();
}

void MainFormTest::caption() {
    QCOMPARE(form->windowTitle(), QStringLiteral("Ульвамир"));
    QCOMPARE(form->objectName(), QStringLiteral("MainForm"));
    QCOMPARE(form->InputData->title(), QStringLiteral("Входные данные"));
}

// Expected place and size of each control, looked up by objectName. QWidget::geometry() is
// relative to the parent widget, so a control inside the group box is measured from the box's
// corner, not the window's.
void MainFormTest::geometry_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("rect");
    const struct {
        const char* name;
        int x, y, w, h;
    } controls[] = {
        {"Label6", 56, 256, 77, 16},      {"Label7", 648, 257, 77, 16},
        {"Label9", 8, 477, 27, 16},       {"Label10", 608, 485, 27, 16},
        {"StatLable", 312, 624, 168, 20}, {"Asaver", 8, 272, 193, 193},
        {"Bsaver", 592, 280, 193, 193},   {"Ainf", 8, 496, 177, 21},
        {"Binf", 608, 504, 177, 21},      {"InputData", 8, 8, 777, 241},
        {"Start", 200, 600, 97, 25},      {"Pause", 344, 600, 97, 25},
        {"Stop", 488, 600, 97, 25},       {"Aget", 8, 536, 177, 129},
        {"Bget", 608, 536, 177, 129},     {"Progress", 200, 648, 393, 17},
        {"AGrid", 224, 272, 169, 310},    {"BGrid", 400, 272, 169, 310},
        {"Label1", 24, 35, 167, 16},      {"Label2", 24, 99, 193, 16},
        {"Label4", 304, 35, 231, 16},     {"Label3", 304, 99, 221, 16},
        {"Label8", 304, 169, 98, 16},     {"Label5", 608, 19, 150, 16},
        {"pComboBox", 304, 120, 121, 24}, {"PGrid", 608, 41, 161, 176},
        {"kEdit", 24, 56, 121, 24},       {"NEdit", 24, 120, 121, 24},
        {"hEdit", 304, 56, 121, 24},      {"TrackBar", 296, 192, 169, 33},
        {"DemoRB", 24, 168, 105, 17},     {"ExpRB", 24, 200, 105, 17},
    };
    // The row is named after the control, so a mismatch report says which control moved.
    for (const auto& c : controls)
        QTest::newRow(c.name) << QString::fromLatin1(c.name) << QRect(c.x, c.y, c.w, c.h);
}

void MainFormTest::geometry() {
    QFETCH(QString, name);
    QFETCH(QRect, rect);
    // findChild searches all descendants by name. A null result, from a renamed or missing
    // control, stops the row with the name printed.
    auto* widget = form->findChild<QWidget*>(name);
    QVERIFY2(widget, qPrintable(name));
    QCOMPARE(widget->geometry(), rect);
}

void MainFormTest::refusesResize_data() {
    QTest::addColumn<QSize>("requested");
    QTest::newRow("larger") << QSize(1000, 800);
    QTest::newRow("smaller") << QSize(300, 200);
    QTest::newRow("wider only") << QSize(900, 677);
    // A 0×0 request must also leave the window at its full client size.
    QTest::newRow("empty") << QSize(0, 0);
}

void MainFormTest::refusesResize() {
    QFETCH(QSize, requested);
    const QSize client(TMainForm::kClientWidth, TMainForm::kClientHeight);
    QCOMPARE(form->size(), client);
    // Both resize() and setGeometry() are tried, because they are separate ways in. setGeometry
    // keeps the current position and asks only for a new size.
    form->resize(requested);
    QCOMPARE(form->size(), client);
    form->setGeometry(QRect(form->pos(), requested));
    QCOMPARE(form->size(), client);
    // The window manager is told the same: the window has one size only.
    QCOMPARE(form->minimumSize(), client);
    QCOMPARE(form->maximumSize(), client);
}

void MainFormTest::initialState() {
    QCOMPARE(form->Start->text(), QStringLiteral("Начать"));
    QCOMPARE(form->Pause->text(), QStringLiteral("Пауза"));
    QCOMPARE(form->Stop->text(), QStringLiteral("Стоп"));
    QVERIFY(form->Start->isEnabled());
    // Pause and Stop start disabled; tabOrder depends on this, since disabled controls drop out of
    // the Tab chain.
    QVERIFY(!form->Pause->isEnabled());
    QVERIFY(!form->Stop->isEnabled());
    QVERIFY(form->DemoRB->isEnabled() && form->DemoRB->isChecked());
    QVERIFY(form->ExpRB->isEnabled() && !form->ExpRB->isChecked());
    QCOMPARE(form->DemoRB->text(), QStringLiteral("Демо режим"));
    QCOMPARE(form->ExpRB->text(), QStringLiteral("Эксперимент"));

    QCOMPARE(form->kEdit->text(), QStringLiteral("5"));
    QCOMPARE(form->NEdit->text(), QStringLiteral("3000"));
    QCOMPARE(form->hEdit->text(), QStringLiteral("3"));
    QCOMPARE(form->pComboBox->currentText(), QStringLiteral("99"));
    // The same values as a run takes when the operator changes nothing: the form has no
    // defaults of its own to drift from the run's.
    const ulvamir::RunInputs defaults;
    QCOMPARE(form->kEdit->text(), QString::fromStdU16String(defaults.k));
    QCOMPARE(form->NEdit->text(), QString::fromStdU16String(defaults.N));
    QCOMPARE(form->hEdit->text(), QString::fromStdU16String(defaults.h));
    QCOMPARE(form->pComboBox->currentText(), QString::fromStdU16String(defaults.p));
    QVERIFY(form->pComboBox->isEditable());
    // The order matters: correspondenceTable pairs PGrid row i with item i of this list.
    const QStringList items{"99",   "199",  "499",   "999",   "1999",
                            "4999", "9999", "19999", "49999", "99999"};
    QCOMPARE(form->pComboBox->count(), items.size());
    for (int i = 0; i < items.size(); ++i)
        QCOMPARE(form->pComboBox->itemText(i), items[i]);

    // The slider runs from 1 to 5, starts at 5, and the pacer's speed equals the slider value.
    // sliderClickMovesOneTick checks that the two stay in step after a click.
    QCOMPARE(form->TrackBar->minimum(), 1);
    QCOMPARE(form->TrackBar->maximum(), 5);
    QCOMPARE(form->TrackBar->value(), 5);
    QCOMPARE(form->TrackBar->tickInterval(), 1);
    QCOMPARE(form->TrackBar->tickPosition(), QSlider::TicksBelow);
    QCOMPARE(form->pacer().speed(), 5);
    QCOMPARE(form->TrackBar->toolTip(), QStringLiteral("Задержка шага: 1 с"));

    QVERIFY(form->Ainf->isReadOnly() && form->Ainf->text().isEmpty());
    QVERIFY(form->Binf->isReadOnly() && form->Binf->text().isEmpty());
    QCOMPARE(form->Aget->lineCount(), 0);
    QCOMPARE(form->Bget->lineCount(), 0);
    // Both logs keep a line on one line and scroll sideways (k = 50 is wider than a log).
    for (LogView* log : {form->Aget, form->Bget}) {
        QVERIFY(!log->wordWrap());
        QCOMPARE(log->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    }

    QCOMPARE(form->StatLable->text(), QStringLiteral("Нормальный режим"));
    QCOMPARE(form->StatLable->palette().color(QPalette::WindowText), QColor(0, 255, 0));
    QVERIFY(form->StatLable->font().bold());
    QCOMPARE(form->StatLable->font().pixelSize(), 16);

    QCOMPARE(form->Progress->minimum(), 0);
    QCOMPARE(form->Progress->maximum(), 100);
    QCOMPARE(form->Progress->value(), 0);

    // Both saver grids start with five empty rows. A row's height is the cell height plus the grid
    // line, so the line is not drawn over the text.
    QCOMPARE(form->Asaver->rowCount(), 5);
    QCOMPARE(form->Asaver->columnWidth(), TMainForm::kSaverColumnWidth);
    QCOMPARE(form->Asaver->rowHeight(), TMainForm::kSaverRowHeight + TMainForm::kGridLineWidth);
    QCOMPARE(form->Bsaver->rowCount(), 5);
    for (int row = 0; row < 5; ++row)
        QVERIFY(form->Asaver->cellText(row).isEmpty());

    // The window's background is the button face.
    QCOMPARE(form->palette().color(QPalette::Window), form->palette().color(QPalette::Button));
}

// The ten figures in column 0 run from the largest to the smallest, one row each.
void MainFormTest::correspondenceTable() {
    const QStringList powers{"10^-2",   "5*10^-3", "2*10^-3", "10^-3",   "5*10^-4",
                             "2*10^-4", "10^-4",   "5*10^-5", "2*10^-5", "10^-5"};
    QCOMPARE(form->PGrid->rowCount(), powers.size());
    QCOMPARE(form->PGrid->columnCount(), 2);
    for (int row = 0; row < powers.size(); ++row) {
        QCOMPARE(form->PGrid->item(row, 0)->text(), powers[row]);
        // Column 1 pairs each figure with the parameter the selector offers in that place.
        QCOMPARE(form->PGrid->item(row, 1)->text(), form->pComboBox->itemText(row));
    }
    QCOMPARE(form->PGrid->focusPolicy(), Qt::NoFocus);
    QCOMPARE(form->PGrid->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    QCOMPARE(form->PGrid->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    // All ten rows are in view without scrolling.
    const QRect last = form->PGrid->visualRect(form->PGrid->model()->index(9, 1));
    QVERIFY(form->PGrid->viewport()->rect().contains(last));
}

// Each timeline grid has 18 rows in groups of three: a row with the first label, a row with the
// second label, then a blank row. For example, row 16 gives 16 % 3 = 1, the second label, and row
// 17 is blank.
void MainFormTest::timelineLabels() {
    for (QTableWidget* grid : {form->AGrid, form->BGrid}) {
        QCOMPARE(grid->rowCount(), 18);
        QCOMPARE(grid->columnCount(), 2);
        for (int row = 0; row < 18; ++row) {
            const QString expected = row % 3 == 0   ? QStringLiteral("Передатчик")
                                     : row % 3 == 1 ? QStringLiteral("Приемник")
                                                    : QString();
            const QTableWidgetItem* label = grid->item(row, 0);
            // A row with no item counts as empty text, so a blank row may hold either nothing or
            // an empty item.
            QCOMPARE(label ? label->text() : QString(), expected);
            const QTableWidgetItem* activity = grid->item(row, 1);
            QVERIFY(!activity || activity->text().isEmpty());
            QCOMPARE(grid->rowHeight(row),
                     TMainForm::kTimelineRowHeight + TMainForm::kGridLineWidth);
        }
    }
}

// Column 0 has the default width. Column 1 takes the rest of the client width plus 14 pixels, so
// it runs 14 pixels past the client edge. For example, a 169-pixel grid with a 1-pixel frame has a
// client width of 167, so a 100-pixel column 0 gives 81.
void MainFormTest::timelineColumnWidth() {
    for (QTableWidget* grid : {form->AGrid, form->BGrid}) {
        QCOMPARE(grid->columnWidth(0), TMainForm::kDefaultColumnWidth);
        const int client = grid->width() - 2 * grid->frameWidth();
        QCOMPARE(grid->columnWidth(1), client - grid->columnWidth(0) + 14);
    }
}

// tabChain is followed from kEdit and compared name by name. ExpRB is listed here, although the
// real Tab walk in the next test leaves it out while DemoRB is checked.
void MainFormTest::tabOrder() {
    // The inputs in reading order, column by column (k, N, mode; h, p, speed), the commands,
    // then the displays: station A's column, the timelines, station B's column.
    const QStringList expected{"kEdit",    "NEdit",  "DemoRB", "ExpRB", "hEdit", "pComboBox",
                               "TrackBar", "Start",  "Asaver", "Ainf",  "Aget",  "AGrid",
                               "BGrid",    "Bsaver", "Binf",   "Bget"};
    // Pause and Stop are disabled until a run starts, so Tab passes them by.
    QCOMPARE(tabChain(form->kEdit), expected);
    // Enabling Pause and Stop stands for a running window. The chain must then pass through them
    // right after Start.
    form->Pause->setEnabled(true);
    form->Stop->setEnabled(true);
    QStringList running = expected;
    // Both names are inserted just after Start. Stop goes in first, and inserting Pause at the
    // same index pushes Stop one place right, giving Start, Pause, Stop.
    running.insert(running.indexOf("Start") + 1, QStringLiteral("Stop"));
    running.insert(running.indexOf("Start") + 1, QStringLiteral("Pause"));
    QCOMPARE(tabChain(form->kEdit), running);
}

// From the first input field, which has the focus at start, Tab visits every control in the
// tab order, leaves each grid and the logs as it enters them, and comes back round; Shift+Tab
// walks the same way back. Wherever the focus is, the focus mark frames that control.
void MainFormTest::tabWalksTheWindowWithTheFocusMarked() {
    // Key events and focus reach the window only once it is active. At that point the first field
    // must already hold the focus.
    form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
    QCOMPARE(QApplication::focusWidget(), form->kEdit);
    // The form carries its own focus mark widget, and the test expects to find it among the form's
    // children.
    const auto* mark = form->findChild<FocusMark*>();
    QVERIFY(mark);

    // The control that has the focus (a combo box's text field stands for the combo box).
    const auto focused = [&]() -> QWidget* {
        // Climbs from the widget that has focus until it reaches a direct child of the form or of
        // InputData. This way the line edit inside pComboBox is reported as pComboBox.
        QWidget* widget = QApplication::focusWidget();
        while (widget && widget->parentWidget() != form.get() &&
               widget->parentWidget() != form->InputData)
            widget = widget->parentWidget();
        return widget;
    };
    const auto checkMarked = [&](QWidget* control) {
        // The mark must be visible and name this control as the one it marks.
        QVERIFY2(mark->isVisible() && mark->marked() == control, qPrintable(control->objectName()));
        // The control's rectangle is mapped into form coordinates. The mark must enclose it
        // without being equal to it, so it shows as a frame around the control.
        const QRect shown(control->mapTo(form.get(), QPoint(0, 0)), control->size());
        QVERIFY2(mark->geometry().contains(shown) && mark->geometry() != shown,
                 qPrintable(control->objectName()));
    };
    checkMarked(form->kEdit);

    // Fifteen stops, one per Tab press, with ExpRB left out. After the fifteenth press the focus
    // is back at kEdit.
    const QStringList order{"kEdit",    "NEdit", "DemoRB", "hEdit", "pComboBox",
                            "TrackBar", "Start", "Asaver", "Ainf",  "Aget",
                            "AGrid",    "BGrid", "Bsaver", "Binf",  "Bget"};
    // Each pass records the control before every press, so the first name recorded is always
    // kEdit. Backwards, the walk goes kEdit, Bget, Binf, … and ends at NEdit, so everything after
    // the first entry is reversed.
    for (const bool forward : {true, false}) {
        QStringList walked;
        for (int press = 0; press < order.size(); ++press) {
            walked << focused()->objectName();
            checkMarked(focused());
            // The key goes to the widget that really holds focus, such as the combo box's inner
            // line edit, not to the control that focused() reports.
            QTest::keyClick(QApplication::focusWidget(), forward ? Qt::Key_Tab : Qt::Key_Backtab);
        }
        QCOMPARE(focused(), form->kEdit); // round the whole window
        QStringList expected = order;
        if (!forward) {
            std::reverse(expected.begin() + 1, expected.end());
        }
        QCOMPARE(walked, expected);
    }
}

// Data rows for the slider: the value it starts from, the tick clicked and the value expected. For
// example, "1, on tick 5" ends at 2, one tick up, not at 5.
void MainFormTest::sliderClickMovesOneTick_data() {
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("at"); // the tick clicked on
    QTest::addColumn<int>("to");
    QTest::newRow("3, on tick 2") << 3 << 2 << 2;
    QTest::newRow("3, on tick 4") << 3 << 4 << 4;
    QTest::newRow("3, on tick 1") << 3 << 1 << 2;
    QTest::newRow("1, on tick 5") << 1 << 5 << 2;
    QTest::newRow("5, on tick 4") << 5 << 4 << 4;
}

// A click on the groove beside the handle moves it one tick towards the click, however far
// from the handle, and the demo speed with it.
void MainFormTest::sliderClickMovesOneTick() {
    QFETCH(int, from);
    QFETCH(int, at);
    QFETCH(int, to);
    QSlider* slider = form->TrackBar;
    slider->setValue(from);
    // A style option built from the slider's own state lets the style report the handle rectangle,
    // and so its width, for the current value and tick position.
    QStyleOptionSlider option;
    option.initFrom(slider);
    option.orientation = slider->orientation();
    option.minimum = slider->minimum();
    option.maximum = slider->maximum();
    option.sliderPosition = option.sliderValue = slider->value();
    option.tickPosition = slider->tickPosition();
    option.subControls = QStyle::SC_All;
    const QRect handle = slider->style()->subControlRect(QStyle::CC_Slider, &option,
                                                         QStyle::SC_SliderHandle, slider);
    // sliderPositionFromValue maps a value onto the span the handle can travel (width minus handle
    // width). Adding half a handle gives the point where the handle's centre would stand at tick
    // `at`. For example, a 169-pixel slider with an 11-pixel handle has a span of 158, so tick 3
    // lies at 79 and x = 5 + 79 = 84.
    const int x =
        handle.width() / 2 + QStyle::sliderPositionFromValue(slider->minimum(), slider->maximum(),
                                                             at, slider->width() - handle.width());
    // Clicking at the handle's vertical centre keeps the click on the groove line, beside the
    // handle rather than on it.
    QTest::mouseClick(slider, Qt::LeftButton, {}, QPoint(x, handle.center().y()));
    QCOMPARE(slider->value(), to);
    QCOMPARE(form->pacer().speed(), to);
}

// Rows for the tooltip test: each control's name and the numbers its tooltip must mention as whole
// words.
void MainFormTest::fieldsAndButtonsHaveRussianToolTips_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("mentions"); // the limits a field's tooltip gives
    QTest::newRow("kEdit") << "kEdit" << QStringList{"5", "50"};
    QTest::newRow("NEdit") << "NEdit" << QStringList{"0", "2147483647"};
    QTest::newRow("hEdit") << "hEdit" << QStringList{"1", "10000000"};
    // p above 32774 never gives an error: said where p is chosen, and at the table that
    // offers 49999 and 99999.
    QTest::newRow("pComboBox") << "pComboBox" << QStringList{"0", "2147483647", "32774"};
    QTest::newRow("PGrid") << "PGrid" << QStringList{"32774"};
    // These controls need only a Cyrillic tooltip and no numbers.
    for (const char* name : {"DemoRB", "ExpRB", "Start", "Pause", "Stop", "Ainf", "Binf", "AGrid",
                             "BGrid", "Asaver", "Bsaver", "Aget", "Bget", "Progress"})
        QTest::newRow(name) << name << QStringList{};
}

void MainFormTest::fieldsAndButtonsHaveRussianToolTips() {
    QFETCH(QString, name);
    QFETCH(QStringList, mentions);
    const auto* control = form->findChild<QWidget*>(name);
    QVERIFY(control);
    const QString tip = control->toolTip();
    // Needs four Cyrillic letters in a row, so a tip made only of digits or Latin text fails. ё
    // and Ё are listed on their own because they lie outside the а-я and А-Я ranges.
    QVERIFY2(tip.contains(QRegularExpression(QStringLiteral("[а-яА-ЯёЁ]{4}"))), qPrintable(tip));
    for (const QString& number : mentions)
        QVERIFY2(tip.contains(QRegularExpression(QStringLiteral("\\b%1\\b").arg(number))),
                 qPrintable(tip));
}

// Checks every QLabel in the window: the font really resolved, the width and height of its text,
// and a glyph for each character.
void MainFormTest::labelsFitTheirBoxes() {
    const QList<QLabel*> labels = form->findChildren<QLabel*>();
    // A lower bound on the label count, so that an empty search cannot pass without checking
    // anything.
    QVERIFY(labels.size() >= 11);
    for (const QLabel* label : labels) {
        const QFont font = label->font();
        // QFontInfo reports the family actually matched, not the one requested, so a silent
        // fallback to another font fails here.
        QCOMPARE(QFontInfo(font).family(), QString::fromLatin1(FormFonts::kSubstitute));
        const QFontMetrics metrics(font);
        const QString text = label->text();
        QVERIFY2(metrics.horizontalAdvance(text) <= label->width(),
                 qPrintable(label->objectName() + ": " + text));
        QVERIFY2(metrics.height() <= label->height(), qPrintable(label->objectName()));
        // Each character of a label's text must have a glyph in the font.
        for (const QChar c : text)
            QVERIFY2(metrics.inFont(c), qPrintable(label->objectName() + ": " + QString(c)));
    }
    // The sizes the layout was drawn for, in pixels whatever the screen's resolution.
    QCOMPARE(form->font().pixelSize(), 11);
    QCOMPARE(form->InputData->font().pixelSize(), 13);
    QCOMPARE(form->Label1->font().pixelSize(), 13);
    QCOMPARE(form->Label6->font().pixelSize(), 13);
    QVERIFY(form->Label6->font().bold() && form->Label7->font().bold());
    QCOMPARE(form->PGrid->font().pixelSize(), 11);
    QCOMPARE(form->AGrid->font().pixelSize(), 11);
}

// A key typed into a numeric field: the key, the text it types and the modifiers held.
struct TypedKey {
    Qt::Key key;
    QString text;
    Qt::KeyboardModifiers modifiers;
};
Q_DECLARE_METATYPE(TypedKey)

void MainFormTest::inputFilter_data() {
    // In before, "|" marks the cursor and "[...]" means the whole text is selected.
    QTest::addColumn<QString>("field");
    QTest::addColumn<TypedKey>("typed");
    QTest::addColumn<QString>("clipboard");
    QTest::addColumn<QString>("before"); // the text, "|" marking the cursor
    QTest::addColumn<QString>("after");

    // One table of keystrokes, applied to each of the three numeric fields.
    const struct {
        const char* name;
        TypedKey typed;
        const char* clipboard;
        const char* before;
        const char* after;
    } keys[] = {
        {"digit 0", {Qt::Key_0, "0", {}}, "", "5|", "50"},
        {"digit 9", {Qt::Key_9, "9", {}}, "", "|5", "95"},
        {"keypad digit", {Qt::Key_3, "3", Qt::KeypadModifier}, "", "5|", "53"},
        {"backspace", {Qt::Key_Backspace, "\b", {}}, "", "12|", "1"},
        {"delete", {Qt::Key_Delete, "\x7f", {}}, "", "|12", "2"},
        {"letter", {Qt::Key_A, "a", {}}, "", "5|", "5"},
        {"capital letter", {Qt::Key_E, "E", Qt::ShiftModifier}, "", "5|", "5"},
        {"minus", {Qt::Key_Minus, "-", {}}, "", "|5", "5"},
        {"plus", {Qt::Key_Plus, "+", {}}, "", "|5", "5"},
        {"space", {Qt::Key_Space, " ", {}}, "", "5|", "5"},
        {"dollar", {Qt::Key_Dollar, "$", {}}, "", "|5", "5"},
        {"Cyrillic", {Qt::Key_unknown, "ж", {}}, "", "5|", "5"},
        {"Cyrillic digit look-alike", {Qt::Key_unknown, "З", {}}, "", "5|", "5"},
        {"enter", {Qt::Key_Return, "\r", {}}, "", "5|", "5"},
        // The editing shortcuts go through; a pasted text is checked at Start.
        {"ctrl+v as control code", {Qt::Key_V, "\x16", Qt::ControlModifier}, "12", "5|", "512"},
        {"ctrl+v as letter", {Qt::Key_V, "v", Qt::ControlModifier}, "1x", "5|", "51x"},
        {"ctrl+x", {Qt::Key_X, "\x18", Qt::ControlModifier}, "", "[12]", ""},
        {"ctrl+backspace", {Qt::Key_Backspace, "\x7f", Qt::ControlModifier}, "", "12|", ""},
        {"ctrl+z", {Qt::Key_Z, "\x1a", Qt::ControlModifier}, "", "12|", "12"},
        // Any other key with Control types nothing.
        {"ctrl+b", {Qt::Key_B, "b", Qt::ControlModifier}, "", "5|", "5"},
        {"ctrl+digit", {Qt::Key_7, "7", Qt::ControlModifier}, "", "5|", "5"},
        {"shift+insert pastes", {Qt::Key_Insert, "", Qt::ShiftModifier}, "7x", "5|", "57x"},
        {"arrow moves the cursor", {Qt::Key_Left, "", {}}, "", "12|", "12"},
    };
    // addRow names each row after the field and the key, e.g. "hEdit minus", giving 3 × 23 rows.
    for (const char* field : {"kEdit", "NEdit", "hEdit"})
        for (const auto& k : keys)
            QTest::addRow("%s %s", field, k.name)
                << QString::fromLatin1(field) << k.typed << QString::fromUtf8(k.clipboard)
                << QString::fromUtf8(k.before) << QString::fromUtf8(k.after);
}

void MainFormTest::inputFilter() {
    QFETCH(QString, field);
    QFETCH(TypedKey, typed);
    QFETCH(QString, clipboard);
    QFETCH(QString, before);
    QFETCH(QString, after);

    auto* edit = form->findChild<QLineEdit*>(field);
    QVERIFY(edit);
    // The clipboard is set on every row, to empty text when the row does not paste, so a paste
    // always reads a known text.
    QGuiApplication::clipboard()->setText(clipboard);
    // Parses the notation. "5|" gives text "5" with the cursor at 1, "|12" puts the cursor at 0,
    // and "[12]" gives "12" with everything selected.
    const bool selected = before.startsWith('[');
    QString text = before;
    text.remove('|').remove('[').remove(']');
    edit->setText(text);
    edit->setFocus();
    if (selected)
        edit->selectAll();
    else
        edit->setCursorPosition(before.indexOf('|'));

    // The event carries the row's text instead of text derived from the key code. This is how a
    // Cyrillic letter arrives with Key_unknown, and how a Control key carries its control code.
    QTest::sendKeyEvent(QTest::Click, edit, typed.key, typed.text, typed.modifiers);
    QCOMPARE(edit->text(), after);
    // Only the cut row sends Key_X. mid(1, size - 2) strips the brackets, so "[12]" expects "12"
    // on the clipboard.
    if (typed.key == Qt::Key_X) // the cut text is on the clipboard
        QCOMPARE(QGuiApplication::clipboard()->text(), before.mid(1, before.size() - 2));
}

// Whole edits by keyboard alone, as a user makes them with the standard shortcuts: the
// field ends up holding what was typed, not what was there before.
void MainFormTest::editingShortcuts_data() {
    // The keys string is a small script. For example, "^a^c}^v" selects all, copies "3000", goes
    // to End and pastes, giving "30003000".
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("keys"); // "^a" is Ctrl+A, "<" Backspace, "}" End
    QTest::addColumn<QString>("after");
    QTest::addColumn<QString>("clipboard"); // afterwards; "-" when not checked
    const struct {
        const char* name;
        const char* keys;
        const char* after;
        const char* clipboard;
    } edits[] = {
        {"select all, type", "^a500", "500", "-"},
        {"select all, backspace", "^a<", "", "-"},
        {"select all, copy, paste at the end", "^a^c}^v", "30003000", "3000"},
        {"select all, cut", "^a^x", "", "3000"},
        {"type, undo", "7^z", "3000", "-"},
        {"select all, cut, paste twice", "^a^x^v^v", "30003000", "3000"},
    };
    // The whole set of edits runs on NEdit; kEdit and hEdit get one select-and-type row each.
    for (const auto& e : edits)
        QTest::newRow(e.name) << QStringLiteral("NEdit") << QString::fromLatin1(e.keys)
                              << QString::fromLatin1(e.after) << QString::fromLatin1(e.clipboard);
    QTest::newRow("k: select all, type") << QStringLiteral("kEdit") << QStringLiteral("^a12")
                                         << QStringLiteral("12") << QStringLiteral("-");
    QTest::newRow("h: select all, type") << QStringLiteral("hEdit") << QStringLiteral("^a9")
                                         << QStringLiteral("9") << QStringLiteral("-");
}

void MainFormTest::editingShortcuts() {
    QFETCH(QString, field);
    QFETCH(QString, keys);
    QFETCH(QString, after);
    QFETCH(QString, clipboard);
    auto* edit = form->findChild<QLineEdit*>(field);
    QVERIFY(edit);
    // Every row starts from "3000" and an empty clipboard. A clipboard holding "3000" afterwards
    // can then only have come from the copy or cut keys.
    edit->setText(QStringLiteral("3000"));
    edit->setFocus();
    QGuiApplication::clipboard()->clear();
    // The text X11 gives a key with Control held: the control code of its letter.
    for (qsizetype i = 0; i < keys.size(); ++i) {
        const QChar c = keys.at(i);
        if (c == QLatin1Char('^')) {
            // The letter after '^' gives both the key code and its control code: 'a' gives Key_A
            // with text 1, and 'v' gives Key_V with text 22 (0x16), the same text as the "ctrl+v
            // as control code" row.
            const QChar letter = keys.at(++i);
            const auto key = Qt::Key(Qt::Key_A + (letter.unicode() - 'a'));
            QTest::sendKeyEvent(QTest::Click, edit, key, QChar(letter.unicode() - 'a' + 1),
                                Qt::ControlModifier);
        } else if (c == QLatin1Char('<')) {
            QTest::keyClick(edit, Qt::Key_Backspace);
        } else if (c == QLatin1Char('}')) {
            QTest::keyClick(edit, Qt::Key_End);
        } else {
            // Any other character, such as a digit, is clicked as an ordinary key.
            QTest::keyClick(edit, c.toLatin1());
        }
    }
    QCOMPARE(edit->text(), after);
    // "-" marks rows whose clipboard is not checked.
    if (clipboard != QLatin1String("-"))
        QCOMPARE(QGuiApplication::clipboard()->text(), clipboard);
}

// Pasting through the standard context menu inserts text that typing would refuse, into each
// numeric field.
void MainFormTest::contextMenuPasteIsNotFiltered() {
    for (QLineEdit* edit : {form->kEdit, form->NEdit, form->hEdit}) {
        // Set again for every field, because the previous round's paste may have changed what the
        // field holds.
        QGuiApplication::clipboard()->setText(QStringLiteral("-x ж"));
        edit->setText(QStringLiteral("1"));
        edit->setCursorPosition(1);
        // createStandardContextMenu hands the menu to the caller, so the unique_ptr deletes it at
        // the end of each round.
        std::unique_ptr<QMenu> menu(edit->createStandardContextMenu());
        // The menu is searched by the action's text with the '&' mnemonic removed. If several
        // match, the last one is kept.
        QAction* paste = nullptr;
        for (QAction* action : menu->actions())
            if (action->text().remove('&').startsWith(QLatin1String("Paste")))
                paste = action;
        QVERIFY(paste && paste->isEnabled());
        paste->trigger();
        // The cursor was after "1", so the whole clipboard text lands behind it, unchanged.
        QCOMPARE(edit->text(), QStringLiteral("1-x ж"));
    }
}

// The combo box's edit field accepts any text: "-x 1" and a Cyrillic letter are appended to "99".
void MainFormTest::parameterSelectorTakesAnyText() {
    QLineEdit* edit = form->pComboBox->lineEdit();
    QVERIFY(edit);
    edit->setFocus();
    // end(false) moves the cursor to the end without selecting, so the typed text is appended
    // rather than replacing the text.
    edit->end(false);
    QTest::keyClicks(edit, QStringLiteral("-x 1"));
    QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, QStringLiteral("ж"), {});
    QCOMPARE(form->pComboBox->currentText(), QStringLiteral("99-x 1ж"));
}

// Rows for the selection test: the two saver grids and the correspondence table.
void MainFormTest::ownPaintingHidesSelection_data() {
    QTest::addColumn<QString>("grid");
    QTest::newRow("Asaver") << QStringLiteral("Asaver");
    QTest::newRow("Bsaver") << QStringLiteral("Bsaver");
    QTest::newRow("PGrid") << QStringLiteral("PGrid");
}

void MainFormTest::ownPaintingHidesSelection() {
    QFETCH(QString, grid);
    // The first cell is made current (and selected, in a table) in a focused grid.
    QWidget* viewport = nullptr;
    QRect cell;
    // findChild<SaverView*> returns null for PGrid, which is handled by the table view branch
    // below.
    if (auto* saver = form->findChild<SaverView*>(grid)) {
        saver->setFocus();
        saver->setCurrentRow(0);
        QCOMPARE(saver->currentRow(), 0);
        viewport = saver->viewport();
        // The cell's rectangle without its bottom grid line, cut to the viewport, so only cell
        // pixels are inspected.
        cell = saver->rowRect(0).adjusted(0, 0, 0, -TMainForm::kGridLineWidth) & viewport->rect();
    } else {
        auto* view = form->findChild<QTableView*>(grid);
        QVERIFY(view);
        view->setFocus();
        const QModelIndex first = view->model()->index(0, 0);
        view->setCurrentIndex(first);
        // A table also needs an explicit selection; setting the current index alone might not
        // select the cell.
        view->selectionModel()->select(first, QItemSelectionModel::Select);
        QVERIFY(view->selectionModel()->isSelected(first));
        viewport = view->viewport();
        cell = view->visualRect(first);
    }
    const QImage image = viewport->grab().toImage();
    const QPalette& palette = viewport->palette();
    // Both the active and the inactive highlight colours are forbidden, so the check holds
    // whichever state the window is in.
    const QRgb highlights[] = {palette.color(QPalette::Active, QPalette::Highlight).rgb(),
                               palette.color(QPalette::Inactive, QPalette::Highlight).rgb()};
    const QRgb base = palette.color(QPalette::Base).rgb();
    int baseInk = 0;
    for (int y = cell.top(); y <= cell.bottom(); ++y)
        for (int x = cell.left(); x <= cell.right(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            for (QRgb highlight : highlights)
                QVERIFY2(pixel != highlight, qPrintable(QStringLiteral("%1,%2").arg(x).arg(y)));
            baseInk += pixel == base;
        }
    // The cell is filled with the window colour.
    QVERIFY(baseInk > cell.width() * cell.height() / 2);
}

// For every cell of the correspondence table, finds the box of pixels that are not base colour and
// checks that the text sits against the right edge with a small margin.
void MainFormTest::correspondenceTableIsRightAligned() {
    QTableWidget* grid = form->PGrid;
    const QImage image = grid->viewport()->grab().toImage();
    const QRgb base = grid->palette().color(QPalette::Base).rgb();
    for (int row = 0; row < grid->rowCount(); ++row)
        for (int column = 0; column < 2; ++column) {
            const QRect cell = grid->visualRect(grid->model()->index(row, column));
            // The starting values are swapped on purpose: left starts at the right edge and right
            // at the left edge. A single inked pixel brings them together, while a blank cell
            // leaves right < left.
            int left = cell.right(), right = cell.left(), top = cell.bottom();
            // The loops stop one short of the bottom and right edges, so the cell's last row and
            // column are not scanned.
            for (int y = cell.top(); y < cell.bottom(); ++y)
                for (int x = cell.left(); x < cell.right(); ++x)
                    if (image.pixel(x, y) != base) {
                        left = std::min(left, x);
                        right = std::max(right, x);
                        top = std::min(top, y);
                    }
            const QString where = QStringLiteral("row %1 column %2").arg(row).arg(column);
            QVERIFY2(right >= left, qPrintable(where)); // something was drawn
            // The text ends 2 pixels left of the cell's right edge (give or take a glyph's
            // side bearing), and its top lies 2 pixels below the cell's top or lower.
            QVERIFY2(right <= cell.right() - 2 && right >= cell.right() - 5, qPrintable(where));
            QVERIFY2(top >= cell.top() + 2, qPrintable(where));
            const int width =
                QFontMetrics(grid->font()).horizontalAdvance(grid->item(row, column)->text());
            // The ink must not start further left than text of the measured width would when
            // right-aligned with a 2-pixel margin, plus one pixel. For example, a cell whose right
            // edge is at 160 with 30-pixel text needs left ≥ 127.
            QVERIFY2(left >= cell.right() - 2 - width - 1, qPrintable(where));
        }
}

// QTEST_MAIN creates the application object and runs every private slot. The .moc include supplies
// the meta-object code for a Q_OBJECT class declared in a .cpp file.
QTEST_MAIN(MainFormTest)
#include "MainFormTest.moc"
