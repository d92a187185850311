// The main window: input fields, correspondence table, the stations' displays and commands.
#include "MainUnit.h"

#include <QCloseEvent>
#include <QEventLoop>
#include <QHeaderView>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPainter>
#include <QTableWidget>
#include <algorithm>

#include "ConversionError.h"
#include "Conversions.h"
#include "DrawCellDelegate.h"
#include "ErrorDisplay.h"
#include "FormFonts.h"
#include "ParameterError.h"
#include "SaverView.h"
#include "StopUnit.h"

TMainForm* MainForm = nullptr;

using ulvamir::Station;

namespace {

// The correspondence table: the error probability each offered parameter stands for.
constexpr std::array<std::array<const char16_t*, 2>, 10> kCorrespondence{{
    {u"10^-2", u"99"},
    {u"5*10^-3", u"199"},
    {u"2*10^-3", u"499"},
    {u"10^-3", u"999"},
    {u"5*10^-4", u"1999"},
    {u"2*10^-4", u"4999"},
    {u"10^-4", u"9999"},
    {u"5*10^-5", u"19999"},
    {u"2*10^-5", u"49999"},
    {u"10^-5", u"99999"},
}};

QString text(const char16_t* s) {
    return QString::fromUtf16(s);
}

QColor colour(ulvamir::Rgb rgb) {
    return QColor(rgb.red, rgb.green, rgb.blue);
}

void setCellText(QTableWidget* grid, int row, int column, const QString& value) {
    QTableWidgetItem* item = grid->item(row, column);
    if (!item) {
        grid->setItem(row, column, new QTableWidgetItem(value));
        return;
    }
    if (item->text() != value)
        item->setText(value);
}

} // namespace

TMainForm::TMainForm(QWidget* parent) : QWidget(parent), Timer1(new QTimer(this)) {
    FormFonts::install();
    setupUi(this);
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    setGeometry(kLeft, kTop, kClientWidth, kClientHeight);
    setFixedSize(kClientWidth, kClientHeight);

    // The window's background is the button face.
    QPalette face = palette();
    face.setColor(QPalette::Window, face.color(QPalette::Button));
    setPalette(face);
    setAutoFillBackground(true);

    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(1);
    Timer1->setTimerType(Qt::PreciseTimer);

    Bget->setWordWrap(true);
    Aget->setWordWrap(false);
    for (QLineEdit* edit : {kEdit, NEdit, hEdit})
        edit->installEventFilter(this);

    setUpFonts();
    setUpGrids();
    setUpDisplay();
    FormCreate();

    connect(Start, &QPushButton::clicked, this, &TMainForm::StartClick);
    connect(Pause, &QPushButton::clicked, this, &TMainForm::PauseClick);
    connect(Stop, &QPushButton::clicked, this, &TMainForm::StopClick);
    connect(Timer1, &QTimer::timeout, this, &TMainForm::Timer1Timer);
}

TMainForm::~TMainForm() {
    // The worker writes to the display and calls back into the window: end it first.
    closing_ = true;
    worker_.abort();
    display_.setChangeNotifier({});
}

void TMainForm::setUpFonts() {
    setFont(FormFonts::font(11));
    InputData->setFont(FormFonts::font(13));
    PGrid->setFont(FormFonts::font(11));
    for (QLabel* label : {Label9, Label10})
        label->setFont(FormFonts::font(13));
    for (QLabel* label : {Label6, Label7})
        label->setFont(FormFonts::font(13, true));
    StatLable->setFont(FormFonts::font(16, true));
}

void TMainForm::setUpGrids() {
    const auto rowsOf = [](QTableView* grid, int height) {
        QHeaderView* rows = grid->verticalHeader();
        rows->setMinimumSectionSize(1);
        rows->setSectionResizeMode(QHeaderView::Fixed);
        rows->setDefaultSectionSize(height);
    };
    const auto columnsOf = [](QTableView* grid, int width) {
        QHeaderView* columns = grid->horizontalHeader();
        columns->setMinimumSectionSize(1);
        columns->setDefaultSectionSize(width);
    };

    for (QTableWidget* grid : {AGrid, BGrid}) {
        rowsOf(grid, kTimelineRowHeight + kGridLineWidth);
        columnsOf(grid, kDefaultColumnWidth);
        grid->setTextElideMode(Qt::ElideNone); // a long text is cut at the cell's edge
    }
    rowsOf(PGrid, kTimelineRowHeight + kGridLineWidth);
    columnsOf(PGrid, kPGridColumnWidth + kGridLineWidth);

    // The repeater grids read the shared display's rows only as they paint them.
    for (const Station station : {Station::A, Station::B}) {
        SaverView* grid = station == Station::A ? Asaver : Bsaver;
        grid->setRowHeight(kSaverRowHeight + kGridLineWidth);
        grid->setColumnWidth(kSaverColumnWidth);
        grid->setCellReader([this, station](int row) {
            return QString::fromStdU16String(display_.saverCell(station, row));
        });
    }
    Asaver->setDrawCell(
        [this](QPainter* p, const QRect& r, int row) { AsaverDrawCell(p, r, row); });
    Bsaver->setDrawCell(
        [this](QPainter* p, const QRect& r, int row) { BsaverDrawCell(p, r, row); });
    PGrid->setItemDelegate(new DrawCellDelegate(
        [this](QPainter* p, const QRect& r, const QModelIndex& i) { PGridDrawCell(p, r, i); },
        PGrid));
}

void TMainForm::setUpDisplay() {
    refreshTimer_.setSingleShot(true);
    connect(&refreshTimer_, &QTimer::timeout, this, &TMainForm::refreshDisplay);
    connect(TrackBar, &QSlider::valueChanged, this,
            [this](int position) { display_.setTrackBarPosition(position); });
    display_.setTrackBarPosition(TrackBar->value());
    display_.setChangeNotifier([this] {
        QMetaObject::invokeMethod(this, &TMainForm::scheduleRefresh, Qt::QueuedConnection);
    });
    refreshDisplay();
}

void TMainForm::FormCreate() {
    for (int row = 0; row < static_cast<int>(kCorrespondence.size()); ++row)
        for (int column = 0; column < 2; ++column)
            setCellText(PGrid, row, column, text(kCorrespondence[row][column]));

    for (QTableWidget* grid : {AGrid, BGrid}) {
        const int clientWidth = grid->width() - 2 * grid->frameWidth();
        grid->setColumnWidth(1, clientWidth - grid->columnWidth(0) + 14);
    }

    for (int row = 0; row < ulvamir::DisplaySurface::kTimelineRows; row += 3)
        for (QTableWidget* grid : {AGrid, BGrid}) {
            setCellText(grid, row, 0, QStringLiteral("Передатчик"));
            setCellText(grid, row + 1, 0, QStringLiteral("Приемник"));
        }
}

bool TMainForm::FormCanResize(const QSize&) const {
    return false;
}

void TMainForm::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const QSize fixed(kClientWidth, kClientHeight);
    // A window manager that ignores the fixed size hints gets the window's size back.
    if (size() != fixed && !FormCanResize(size()))
        resize(fixed);
}

bool TMainForm::kEditKeyPress(const QKeyEvent* key) const {
    const QString typed = key->text();
    if (typed.isEmpty())
        return false; // no character: arrows, Home, End, Shift+Insert, ...
    switch (key->key()) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Delete:
        return false; // moving focus and deleting type no character
    default:
        break;
    }
    // With Control held every key types a control code (Ctrl+C, Ctrl+V, Ctrl+X, ...).
    if (key->modifiers() & Qt::ControlModifier)
        return true;
    if (typed.size() != 1)
        return true;
    const QChar c = typed.front();
    return !((c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QChar(8));
}

bool TMainForm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == kEdit || watched == NEdit || watched == hEdit) {
        if (event->type() == QEvent::KeyPress)
            return kEditKeyPress(static_cast<QKeyEvent*>(event));
        if (event->type() == QEvent::InputMethod) {
            // Composed text is typed too: only its digits get through.
            auto* input = static_cast<QInputMethodEvent*>(event);
            QString digits;
            for (const QChar c : input->commitString())
                if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
                    digits += c;
            if (digits != input->commitString())
                input->setCommitString(digits, input->replacementStart(),
                                       input->replacementLength());
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TMainForm::drawSaverCell(const SaverView* grid, QPainter* painter, const QRect& rect,
                              int row) {
    const QPalette& colours = grid->palette();
    painter->setFont(grid->font());
    painter->fillRect(rect, colours.color(QPalette::Base));
    painter->setPen(colours.color(QPalette::Text));
    painter->drawText(rect.adjusted(2, 2, 0, 0), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                      grid->cellText(row));
}

void TMainForm::AsaverDrawCell(QPainter* painter, const QRect& rect, int row) {
    drawSaverCell(Asaver, painter, rect, row);
}

void TMainForm::BsaverDrawCell(QPainter* painter, const QRect& rect, int row) {
    drawSaverCell(Bsaver, painter, rect, row);
}

void TMainForm::PGridDrawCell(QPainter* painter, const QRect& rect, const QModelIndex& index) {
    const QPalette& colours = PGrid->palette();
    painter->setFont(PGrid->font());
    painter->fillRect(rect, colours.color(QPalette::Base));
    painter->setPen(colours.color(QPalette::Text));
    painter->drawText(rect.adjusted(0, 2, -2, 0),
                      Qt::AlignRight | Qt::AlignTop | Qt::TextSingleLine, index.data().toString());
}

void TMainForm::scheduleRefresh() {
    if (refreshTimer_.isActive())
        return;
    const qint64 since = sinceRefresh_.isValid() ? sinceRefresh_.elapsed() : kRefreshIntervalMs;
    refreshTimer_.start(static_cast<int>(std::max<qint64>(0, kRefreshIntervalMs - since)));
}

void TMainForm::applyProgress(std::int32_t maximum, std::int32_t position) {
    // A bar whose maximum equals its minimum would show a busy animation; empty is meant.
    if (maximum <= 0) {
        Progress->setRange(0, 1);
        Progress->setValue(0);
        return;
    }
    Progress->setRange(0, maximum);
    Progress->setValue(std::clamp(position, 0, maximum));
}

void TMainForm::refreshDisplay() {
    refreshTimer_.stop();
    sinceRefresh_.start();
    ulvamir::SharedDisplay::Snapshot changes = display_.takeChanges();

    const std::array<QTableWidget*, 2> timelines{AGrid, BGrid};
    const std::array<QLineEdit*, 2> infos{Ainf, Binf};
    const std::array<LogView*, 2> logs{Aget, Bget};
    const std::array<SaverView*, 2> savers{Asaver, Bsaver};
    for (int s = 0; s < 2; ++s) {
        for (int row = 0; row < ulvamir::DisplaySurface::kTimelineRows; ++row)
            setCellText(timelines[s], row, 1, QString::fromStdU16String(changes.timeline[s][row]));
        const QString info = QString::fromStdU16String(changes.info[s]);
        if (infos[s]->text() != info)
            infos[s]->setText(info);
        if (changes.logs[s].cleared)
            logs[s]->clear();
        logs[s]->appendLines(changes.logs[s].lines);
        savers[s]->setRows(changes.saverRows[s], changes.saverVersion[s]);
    }

    const QString status = QString::fromStdU16String(changes.statusText);
    if (StatLable->text() != status)
        StatLable->setText(status);
    const QColor statusColour = colour(changes.statusColour);
    if (StatLable->palette().color(QPalette::WindowText) != statusColour) {
        QPalette palette = StatLable->palette();
        palette.setColor(QPalette::WindowText, statusColour);
        StatLable->setPalette(palette);
    }

    applyProgress(changes.progressMax, changes.progressPosition);

    if (changes.timerEnabled)
        Timer1->start();
}

// Run control.
//
// One worker thread at a time runs TransmitLoop against the shared display; the window
// only reads the display (refreshDisplay) and the counters once Finished is set. Start
// checks every parameter on the window's thread before anything changes, so a refused
// input leaves the window exactly as it was. Stop asks the worker to end at the top of its
// next step and waits for Finished in a nested event loop, so the display keeps updating
// meanwhile; the worker's last act posts workerEnded, which ends that loop. The loop is
// entered only while Finished is clear, and the posted call cannot be lost, so the wait
// never polls. While a Stop waits or shows the results (stopping_), the other commands
// are ignored: a Pause then would hold the worker before it can see the stop request, and
// the end-of-run timer would show the results a second time. Start clears Finished
// itself, so a Stop pressed before the new worker is under way waits for the new run.
// Closing the window stops the worker at once: its sleeps are cut short and it is joined.

void TMainForm::showWarning(const QString& text) {
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Warning"), text,
                    QMessageBox::Ok | QMessageBox::Cancel);
    box.setObjectName(QStringLiteral("WarningBox"));
    box.setDefaultButton(QMessageBox::Ok);
    box.setEscapeButton(QMessageBox::Cancel);
    box.exec();
}

void TMainForm::StartClick() {
    if (stopping_ || closing_)
        return;
    ulvamir::RunInputs inputs;
    inputs.N = NEdit->text().toStdU16String();
    inputs.k = kEdit->text().toStdU16String();
    inputs.p = pComboBox->currentText().toStdU16String();
    inputs.h = hEdit->text().toStdU16String();
    try {
        const std::int32_t k = ulvamir::StrToInt(inputs.k);
        if (k < 5 || k > 50) {
            showWarning(QStringLiteral("Длина поля данных должна быть от 5 до 50 байт"));
            return;
        }
        ulvamir::RunParameters::parse(inputs, kMaxCapacity);
    } catch (const ulvamir::ParameterError& error) {
        showWarning(QString::fromStdU16String(error.message()));
        return;
    } catch (const ulvamir::ConversionError& error) {
        ErrorDisplay::show(error);
        return;
    }

    if (running_ && !endRun(false))
        return;

    for (const Station station : {Station::A, Station::B}) {
        display_.setSaverRowCount(station, 1);
        display_.setSaverCell(station, 0, u"");
        display_.clearLog(station);
    }
    runState_.setPaused(false);
    Pause->setText(QStringLiteral("Пауза"));
    runState_.StopRequested.store(false);
    Stop->setEnabled(true);
    Pause->setEnabled(true);
    DemoRB->setEnabled(false);
    ExpRB->setEnabled(false);
    display_.setProgressPosition(0);
    runState_.NoDelay.store(!DemoRB->isChecked());
    runState_.Finished.store(false);
    refreshDisplay();
    Timer1->stop(); // after the refresh: it may carry an enable left by the previous run

    running_ = true;
    worker_.start(inputs, [this] {
        QMetaObject::invokeMethod(this, &TMainForm::workerEnded, Qt::QueuedConnection);
    });
}

void TMainForm::PauseClick() {
    if (!running_ || stopping_)
        return;
    if (runState_.Paused.load()) {
        Pause->setText(QStringLiteral("Пауза"));
        runState_.setPaused(false);
    } else {
        Pause->setText(QStringLiteral("Возобновить"));
        runState_.setPaused(true);
    }
}

void TMainForm::StopClick() {
    if (!running_ || stopping_)
        return;
    endRun(true);
}

void TMainForm::Timer1Timer() {
    Timer1->stop();
    StopClick();
}

bool TMainForm::endRun(bool showResults) {
    stopping_ = true;
    runState_.StopRequested.store(true);
    runState_.setPaused(false);
    Pause->setText(QStringLiteral("Пауза"));
    waitForFinished();
    if (closing_)
        return false;
    worker_.join();
    refreshDisplay();

    if (showResults && StopForm) {
        StopForm->NresEdit->setText(
            QString::fromStdU16String(ulvamir::IntToStr(runState_.Nres.load())));
        StopForm->NEdit->setText(
            QString::fromStdU16String(ulvamir::IntToStr(runState_.Nsent.load())));
        StopForm->exec();
        if (closing_)
            return false;
    }

    Pause->setEnabled(false);
    Stop->setEnabled(false);
    DemoRB->setEnabled(true);
    ExpRB->setEnabled(true);
    for (const Station station : {Station::A, Station::B})
        for (int row = 0; row < ulvamir::DisplaySurface::kTimelineRows; ++row)
            display_.setTimelineCell(station, row, u"");
    refreshDisplay();
    Timer1->stop();
    running_ = false;
    stopping_ = false;
    return true;
}

void TMainForm::waitForFinished() {
    while (!runState_.Finished.load() && !closing_) {
        QEventLoop loop;
        finishWait_ = &loop;
        loop.exec();
        finishWait_ = nullptr;
    }
}

void TMainForm::workerEnded() {
    if (finishWait_)
        finishWait_->quit();
}

void TMainForm::closeEvent(QCloseEvent* event) {
    closing_ = true;
    if (finishWait_)
        finishWait_->quit();
    worker_.abort();
    QWidget::closeEvent(event);
}
