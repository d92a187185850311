// The main window: input fields, correspondence table, the stations' displays and commands.
#include "MainUnit.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHeaderView>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QStyle>
#include <QTableWidget>
#include <algorithm>
#include <chrono>

#include "CellToolTip.h"
#include "Conversions.h"
#include "DrawCellDelegate.h"
#include "ErrorDisplay.h"
#include "FocusMark.h"
#include "FormFonts.h"
#include "OfferedErrors.h"
#include "SaverView.h"
#include "StopUnit.h"

using ulvamir::Station;

namespace {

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

TMainForm::TMainForm(QWidget* parent, ulvamir::PacerClock* clock)
    : QWidget(parent), runControl_(std::make_unique<RunControl>(
                           display_, clock ? *clock : ulvamir::PacerClock::steady())) {
    FormFonts::install();
    setupUi(this);
    for (const std::int32_t p : ulvamir::OfferedErrors::values())
        pComboBox->addItem(QString::number(p));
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

    Bget->setWordWrap(true);
    Aget->setWordWrap(false);
    for (QLineEdit* edit : {kEdit, NEdit, hEdit})
        edit->installEventFilter(this);

    setUpFonts();
    setUpGrids();
    setUpDisplay();
    setUpToolTips();
    setUpKeyboard();
    FormCreate();
    setUpRunControl();

    connect(Start, &QPushButton::clicked, this, &TMainForm::StartClick);
    connect(Pause, &QPushButton::clicked, this, &TMainForm::PauseClick);
    connect(Stop, &QPushButton::clicked, this, &TMainForm::StopClick);
}

TMainForm::~TMainForm() {
    // The worker writes to the display and calls back into the window: end it first.
    runControl_.reset();
    display_.setChangeNotifier({});
}

void TMainForm::setResultsDialog(TStopForm* results) {
    if (results_)
        disconnect(results_, nullptr, runControl_.get(), nullptr);
    results_ = results;
    if (results_)
        connect(results_, &QDialog::finished, runControl_.get(), &RunControl::resultsClosed);
}

void TMainForm::setUpRunControl() {
    runControl_->setDoubleClickInterval(
        std::chrono::milliseconds(QApplication::doubleClickInterval()));
    connect(runControl_.get(), &RunControl::stateChanged, this, &TMainForm::showRunState);
    connect(runControl_.get(), &RunControl::startRefused, this, &TMainForm::showRefusal);
    connect(runControl_.get(), &RunControl::resultsReady, this, &TMainForm::showResults);
    connect(runControl_.get(), &RunControl::runFailed, this, &TMainForm::showRunFailure);
    showRunState(runControl_->state());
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

    // The repeater grids read the run's repeater rows only as they paint them, the rows in
    // sight together, without waiting for the worker.
    for (const Station station : {Station::A, Station::B}) {
        SaverView* grid = station == Station::A ? Asaver : Bsaver;
        grid->setRowHeight(kSaverRowHeight + kGridLineWidth);
        grid->setColumnWidth(kSaverColumnWidth);
        grid->setRowsReader([this, station](int first, int count) {
            ulvamir::Repeaters::Rows rows;
            runState().repeaters.read(station, first, count, rows);
            QStringList texts;
            texts.reserve(static_cast<qsizetype>(rows.letters.size()));
            for (std::size_t i = 0; i < rows.letters.size(); ++i)
                texts.append(QString::fromStdU16String(rows.text(i)));
            return texts;
        });
    }
    Asaver->setDrawCell([this](QPainter* p, const QRect& r, int row, const QString& text) {
        AsaverDrawCell(p, r, row, text);
    });
    Bsaver->setDrawCell([this](QPainter* p, const QRect& r, int row, const QString& text) {
        BsaverDrawCell(p, r, row, text);
    });
    PGrid->setItemDelegate(new DrawCellDelegate(
        [this](QPainter* p, const QRect& r, const QModelIndex& i) { PGridDrawCell(p, r, i); },
        PGrid));
}

void TMainForm::setUpDisplay() {
    refreshTimer_.setSingleShot(true);
    connect(&refreshTimer_, &QTimer::timeout, this, &TMainForm::refreshDisplay);
    display_.setChangeNotifier([this] {
        QMetaObject::invokeMethod(this, &TMainForm::scheduleRefresh, Qt::QueuedConnection);
    });
    // A log line is a data field, at most kMaxK characters. The logs' storage is made here at
    // its largest, while the window is idle: an experiment run fills both logs before the
    // first refresh, which would otherwise fault in megabytes of fresh memory at once.
    const std::size_t capacity = display_.logCapacity();
    const auto longest = static_cast<std::size_t>(ulvamir::RunParameters::kMaxK);
    for (ulvamir::SharedDisplay::LogDelta& log : changes_.logs)
        log.lines.reserve(capacity, capacity * longest);
    for (LogView* log : {Aget, Bget})
        log->reserveLineLength(longest);
    refreshDisplay();
}

void TMainForm::setUpToolTips() {
    // A timeline cell draws its text inside the style's text margins; k = 50 makes its text
    // wider than the cell. The repeater grids show their own tooltips (SaverView).
    const int margin =
        AGrid->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, AGrid) + 1;
    for (QTableWidget* grid : {AGrid, BGrid})
        new CellToolTip(grid, margin, margin);

    // The speed slider tells the delay of its position, and sets the pacer's speed: a delay
    // in progress follows it at once.
    const auto speedChanged = [this](int position) {
        pacer().setSpeed(position);
        TrackBar->setToolTip(
            QStringLiteral("Задержка шага: %1 с").arg(ulvamir::DemoPacer::delaySeconds(position)));
    };
    connect(TrackBar, &QSlider::valueChanged, this, speedChanged);
    speedChanged(TrackBar->value());

    // The input fields say what they hold and within which limits, the buttons what they do
    // (Pause's tooltip follows its caption, showRunState).
    using ulvamir::RunParameters;
    kEdit->setToolTip(QStringLiteral("Длина поля данных блока k, байт: от %1 до %2")
                          .arg(RunParameters::kMinK)
                          .arg(RunParameters::kMaxK));
    NEdit->setToolTip(QStringLiteral("Сколько новых блоков передаёт каждая станция: N ≥ 0"));
    hEdit->setToolTip(QStringLiteral("Ёмкость накопителя-повторителя h, блоков: от %1 до %2")
                          .arg(RunParameters::kMinH)
                          .arg(RunParameters::kMaxH));
    pComboBox->setToolTip(QStringLiteral("Параметр ошибки p ≥ 0: чем он больше, тем реже "
                                         "ошибки (см. таблицу соответствия)"));
    DemoRB->setToolTip(QStringLiteral("Показывать прогон по шагам, с задержкой после шага"));
    ExpRB->setToolTip(QStringLiteral("Провести прогон без задержек"));
    Start->setToolTip(
        QStringLiteral("Начать прогон; во время прогона — закончить его и начать новый"));
    Stop->setToolTip(QStringLiteral("Закончить прогон и показать его результаты"));
}

void TMainForm::setUpKeyboard() {
    // Tab leaves the timelines instead of walking their cells.
    for (QTableWidget* grid : {AGrid, BGrid})
        grid->setTabKeyNavigation(false);
    // Enter, like Space, presses a focused button.
    for (QPushButton* button : {Start, Pause, Stop})
        button->setAutoDefault(true);
    // A click beside the slider's handle moves it one tick.
    TrackBar->setPageStep(1);
    // The first input field has the focus at start; the mark shows where the focus is.
    kEdit->setFocus();
    focusMark_ = new FocusMark(this);
}

void TMainForm::FormCreate() {
    // The correspondence table: the error probability each offered parameter stands for.
    for (std::size_t row = 0; row < ulvamir::OfferedErrors::kTable.size(); ++row) {
        const ulvamir::OfferedError& offered = ulvamir::OfferedErrors::kTable[row];
        setCellText(PGrid, static_cast<int>(row), 0, QString::fromLatin1(offered.figure));
        setCellText(PGrid, static_cast<int>(row), 1, QString::number(offered.p));
    }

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
                              const QString& text) {
    const QPalette& colours = grid->palette();
    painter->setFont(grid->font());
    painter->fillRect(rect, colours.color(QPalette::Base));
    painter->setPen(colours.color(QPalette::Text));
    painter->drawText(rect.adjusted(2, 2, 0, 0), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                      text);
}

void TMainForm::AsaverDrawCell(QPainter* painter, const QRect& rect, int, const QString& text) {
    drawSaverCell(Asaver, painter, rect, text);
}

void TMainForm::BsaverDrawCell(QPainter* painter, const QRect& rect, int, const QString& text) {
    drawSaverCell(Bsaver, painter, rect, text);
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
    display_.takeChanges(changes_);
    const ulvamir::SharedDisplay::Snapshot& changes = changes_;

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
        const ulvamir::Repeaters::View repeater =
            runState().repeaters.view(s == 0 ? Station::A : Station::B);
        savers[s]->setRows(repeater.rows, repeater.version);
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
}

void TMainForm::showRunState(RunControl::State state) {
    using State = RunControl::State;
    refreshDisplay();
    const bool commands = state == State::Running || state == State::Paused;
    Pause->setEnabled(commands);
    Stop->setEnabled(commands);
    DemoRB->setEnabled(state == State::Idle);
    ExpRB->setEnabled(state == State::Idle);
    const bool paused = state == State::Paused;
    Pause->setText(paused ? QStringLiteral("Возобновить") : QStringLiteral("Пауза"));
    Pause->setToolTip(paused ? QStringLiteral("Продолжить прогон")
                             : QStringLiteral("Приостановить прогон после текущего шага"));
}

void TMainForm::showRefusal(RunControl::Refusal kind, const QString& message) {
    if (kind == RunControl::Refusal::Error) {
        showBox(ErrorDisplay::box(message));
        return;
    }
    auto box = std::make_unique<QMessageBox>(QMessageBox::Warning, QStringLiteral("Warning"),
                                             message, QMessageBox::Ok | QMessageBox::Cancel);
    box->setObjectName(QStringLiteral("WarningBox"));
    box->setDefaultButton(QMessageBox::Ok);
    box->setEscapeButton(QMessageBox::Cancel);
    // The box's own texts, whatever language Qt's standard buttons are loaded in.
    box->button(QMessageBox::Ok)->setText(QStringLiteral("OK"));
    box->button(QMessageBox::Cancel)->setText(QStringLiteral("Cancel"));
    showBox(std::move(box));
}

void TMainForm::showResults(std::int32_t nres, std::int32_t nsent) {
    refreshDisplay();
    if (!results_) {
        runControl_->resultsClosed();
        return;
    }
    results_->NresEdit->setText(QString::fromStdU16String(ulvamir::IntToStr(nres)));
    results_->NEdit->setText(QString::fromStdU16String(ulvamir::IntToStr(nsent)));
    results_->setWindowModality(Qt::ApplicationModal);
    results_->show();
}

void TMainForm::showRunFailure(const QString& message) {
    showBox(ErrorDisplay::box(message));
}

void TMainForm::showBox(std::unique_ptr<QMessageBox> box) {
    box->setWindowModality(Qt::ApplicationModal);
    box->show();
    box_ = std::move(box);
}

void TMainForm::StartClick() {
    ulvamir::RunInputs inputs;
    inputs.N = NEdit->text().toStdU16String();
    inputs.k = kEdit->text().toStdU16String();
    inputs.p = pComboBox->currentText().toStdU16String();
    inputs.h = hEdit->text().toStdU16String();
    runControl_->start(inputs, DemoRB->isChecked());
}

void TMainForm::PauseClick() {
    runControl_->pause();
}

void TMainForm::StopClick() {
    runControl_->stop();
}

void TMainForm::closeEvent(QCloseEvent* event) {
    runControl_->close();
    if (results_)
        results_->hide();
    QWidget::closeEvent(event);
}
