// The main window: input fields, correspondence table, the stations' displays and commands.
#include "MainUnit.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QHeaderView>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QShortcut>
#include <QStyle>
#include <QTableWidget>
#include <algorithm>
#include <chrono>

#include "CellToolTip.h"
#include "Conversions.h"
#include "DialogGuard.h"
#include "DisplayTexts.h"
#include "DrawCellDelegate.h"
#include "ErrorDisplay.h"
#include "FocusMark.h"
#include "FormFonts.h"
#include "FormZoom.h"
#include "HitRule.h"
#include "MarkColours.h"
#include "OfferedErrors.h"
#include "RunParameters.h"
#include "SaverView.h"
#include "StopUnit.h"
#include "TimelineDelegate.h"

using ulvamir::Station;

namespace {

// The editing keys of a line edit that hold Control: select, copy, cut, paste, undo, redo,
// delete a word. They type nothing, so the digits-only filter lets them through.
bool isEditingShortcut(const QKeyEvent* key) {
    for (const QKeySequence::StandardKey standard :
         {QKeySequence::SelectAll, QKeySequence::Copy, QKeySequence::Cut, QKeySequence::Paste,
          QKeySequence::Undo, QKeySequence::Redo, QKeySequence::DeleteStartOfWord,
          QKeySequence::DeleteEndOfWord, QKeySequence::MoveToNextWord,
          QKeySequence::MoveToPreviousWord, QKeySequence::SelectNextWord,
          QKeySequence::SelectPreviousWord, QKeySequence::MoveToStartOfLine,
          QKeySequence::MoveToEndOfLine, QKeySequence::Deselect})
        if (key->matches(standard))
            return true;
    return false;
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
    // The fields start at the values a run takes when the operator changes nothing, from the
    // one table of them (RunDefaults), not from texts of the form's own.
    const ulvamir::RunInputs defaults;
    kEdit->setText(QString::fromStdU16String(defaults.k));
    NEdit->setText(QString::fromStdU16String(defaults.N));
    hEdit->setText(QString::fromStdU16String(defaults.h));
    pComboBox->setEditText(QString::fromStdU16String(defaults.p));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    setGeometry(kLeft, kTop, kClientWidth, kClientHeight);
    setFixedSize(kClientWidth, kClientHeight);
    dialogGuard_ = new DialogGuard(this);

    // The window's background is the button face.
    QPalette face = palette();
    face.setColor(QPalette::Window, face.color(QPalette::Button));
    setPalette(face);
    setAutoFillBackground(true);

    // Both logs keep a line on one line and scroll sideways.
    for (LogView* log : {Aget, Bget})
        log->setWordWrap(false);
    for (QLineEdit* edit : {kEdit, NEdit, hEdit})
        edit->installEventFilter(this);

    setUpFonts();
    setUpGrids();
    setUpDisplay();
    setUpToolTips();
    setUpKeyboard();
    fillTables();
    zoom_ = std::make_unique<FormZoom>(this);
    sizeGrids();
    setUpView();
    setUpRunControl();
    // The grids' first rows in sight; between runs this thread answers at once.
    postRepeaterSight(0);
    postRepeaterSight(1);
    refreshDisplay();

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
    if (results_) {
        disconnect(results_, nullptr, runControl_.get(), nullptr);
        disconnect(results_, nullptr, this, nullptr);
    }
    results_ = results;
    resultsZoom_.reset();
    if (!results_)
        return;
    connect(results_, &QDialog::finished, runControl_.get(), &RunControl::resultsClosed);
    // Back from the results, the keyboard is where the next run begins.
    connect(results_, &QDialog::finished, this, [this] {
        if (isVisible()) {
            activateWindow();
            Start->setFocus(Qt::OtherFocusReason);
        }
    });
    resultsZoom_ = std::make_unique<FormZoom>(results_);
    resultsZoom_->apply(zoom());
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
    for (QTableView* grid : {static_cast<QTableView*>(AGrid), static_cast<QTableView*>(BGrid),
                             static_cast<QTableView*>(PGrid)}) {
        QHeaderView* rows = grid->verticalHeader();
        rows->setMinimumSectionSize(1);
        rows->setSectionResizeMode(QHeaderView::Fixed);
        grid->horizontalHeader()->setMinimumSectionSize(1);
    }
    for (int s = 0; s < 2; ++s) {
        QTableWidget* grid = s == 0 ? AGrid : BGrid;
        grid->setTextElideMode(Qt::ElideNone); // a long text is cut at the cell's edge
        timelineDelegates_[s] = new TimelineDelegate(grid);
        grid->setItemDelegate(timelineDelegates_[s]);
    }

    // The repeater grids show the rows the display publishes for them; each tells the display
    // which rows it has in sight.
    for (int s = 0; s < 2; ++s) {
        SaverView* grid = s == 0 ? Asaver : Bsaver;
        grid->setRowsReader(
            [this, s](int first, int count) { return publishedRows(s, first, count); });
        grid->setDrawCell([this, grid](QPainter* p, const QRect& r, int row, const QString& text) {
            paintRepeaterCell(grid, p, r, row, text);
        });
        connect(grid, &SaverView::sightChanged, this, [this, s] { postRepeaterSight(s); });
    }
    PGrid->setItemDelegate(new DrawCellDelegate(
        [this](QPainter* p, const QRect& r, const QModelIndex& i) { paintTableCell(p, r, i); },
        PGrid));
}

void TMainForm::sizeGrids() {
    const int percent = zoom();
    // The rows fill the grid's height (less its frame) exactly at 100%, and as nearly as whole
    // pixels allow at every other zoom.
    const auto rowsOf = [](QTableView* grid, int rows) {
        const int inner = grid->height() - 2 * grid->frameWidth();
        grid->verticalHeader()->setDefaultSectionSize(std::max(2, inner / rows));
    };
    for (QTableWidget* grid : {AGrid, BGrid}) {
        rowsOf(grid, ulvamir::DisplaySurface::kTimelineRows);
        grid->horizontalHeader()->setDefaultSectionSize(
            FormZoom::scaled(kDefaultColumnWidth, percent));
        grid->setColumnWidth(0, FormZoom::scaled(kDefaultColumnWidth, percent));
        // The text column reaches past the grid's right edge, as the form has it.
        const int clientWidth = grid->width() - 2 * grid->frameWidth();
        grid->setColumnWidth(1, clientWidth - grid->columnWidth(0) +
                                    FormZoom::scaled(kTimelineOverhang, percent));
    }
    rowsOf(PGrid, PGrid->rowCount());
    for (int column = 0; column < PGrid->columnCount(); ++column)
        PGrid->setColumnWidth(column,
                              FormZoom::scaled(kPGridColumnWidth, percent) + kGridLineWidth);
    for (SaverView* grid : {Asaver, Bsaver}) {
        grid->setRowHeight(FormZoom::scaled(kSaverRowHeight, percent) + kGridLineWidth);
        grid->setColumnWidth(FormZoom::scaled(kSaverColumnWidth, percent));
    }
}

QStringList TMainForm::publishedRows(int station, int first, int count) const {
    const ulvamir::SharedDisplay::RepeaterRows& rows = changes_.repeaters[station];
    QStringList texts;
    texts.reserve(count);
    for (int row = first; row < first + count; ++row) {
        const char16_t letter = rows.letter(row);
        // A row never written is an empty text; a row not published yet a null one.
        texts.append(letter            ? QString(rows.fieldLength, QChar(letter))
                     : rows.holds(row) ? QString(QLatin1String(""))
                                       : QString());
    }
    return texts;
}

void TMainForm::postRepeaterSight(int station) {
    const SaverView* grid = station == 0 ? Asaver : Bsaver;
    display_.setRepeaterSight(station == 0 ? Station::A : Station::B,
                              grid->followsEnd() ? ulvamir::SharedDisplay::kFollowEnd
                                                 : grid->firstVisibleRow(),
                              grid->rowsPerPage() + kPartlyVisibleRows);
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
            tr("Задержка шага: %1 с").arg(ulvamir::DemoPacer::delaySeconds(position)));
    };
    connect(TrackBar, &QSlider::valueChanged, this, speedChanged);
    speedChanged(TrackBar->value());

    // The input fields say what they hold and within which limits, the buttons what they do
    // (Pause's tooltip follows its caption, showRunState), the displays what they show.
    using ulvamir::RunParameters;
    kEdit->setToolTip(tr("Длина поля данных блока k, байт: от %1 до %2")
                          .arg(RunParameters::kMinK)
                          .arg(RunParameters::kMaxK));
    NEdit->setToolTip(tr("Сколько новых блоков передаёт каждая станция N: от %1 до %2")
                          .arg(RunParameters::kMinN)
                          .arg(RunParameters::kMaxN));
    hEdit->setToolTip(tr("Ёмкость накопителя-повторителя h, блоков: от %1 до %2")
                          .arg(RunParameters::kMinH)
                          .arg(RunParameters::kMaxH));
    const QString noErrorsAbove =
        tr("При p больше %1 ошибок не бывает ни при каком k: правило попадания "
           "требует остатка не меньше p − 7, а случайные числа меньше 32768.")
            .arg(ulvamir::HitRule::kLargestHittingP);
    pComboBox->setToolTip(tr("Параметр ошибки p: от %1 до %2; чем он больше, тем "
                             "реже ошибки (см. таблицу соответствия).\n")
                              .arg(RunParameters::kMinP)
                              .arg(RunParameters::kMaxP) +
                          noErrorsAbove);
    PGrid->setToolTip(tr("Таблица соответствия: вероятность ошибки в одном бите и "
                         "значение p, которое её задаёт.\n") +
                      noErrorsAbove);
    DemoRB->setToolTip(tr("Показывать прогон по шагам, с задержкой после шага"));
    ExpRB->setToolTip(tr("Провести прогон без задержек"));
    Start->setToolTip(tr("Начать прогон; во время прогона — закончить его и начать новый"));
    Stop->setToolTip(tr("Закончить прогон и показать его результаты"));
    for (QLineEdit* info : {Ainf, Binf})
        info->setToolTip(tr("ЗОК: поле данных последнего нового блока станции"));
    for (QTableWidget* grid : {AGrid, BGrid})
        grid->setToolTip(
            tr("Лента: по группе на шаг — что передал передатчик и что получил приёмник. "
               "«*» — искажённый символ; группа последнего шага выделена"));
    for (SaverView* grid : {Asaver, Bsaver})
        grid->setToolTip(tr("Накопитель-повторитель: последние h переданных полей данных, самое "
                            "старое вверху, самое новое внизу; при повторе выделено поле, "
                            "которое передаётся"));
    for (LogView* log : {Aget, Bget})
        log->setToolTip(tr("Журнал: поля данных, принятые от партнёра без ошибок"));
    Progress->setToolTip(tr("Сколько из N новых блоков уже передано"));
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
    // → steps a paused run. A text field keeps → for its cursor (it takes the key first).
    // Enabled only while paused: otherwise → is the slider's, the grids' and the logs'.
    stepKey_ = new QShortcut(QKeySequence(Qt::Key_Right), this);
    stepKey_->setObjectName(QStringLiteral("StepShortcut"));
    stepKey_->setEnabled(false);
    connect(stepKey_, &QShortcut::activated, this, &TMainForm::stepWhilePaused);
}

void TMainForm::setUpView() {
    const auto action = [this](const QString& text, const QList<QKeySequence>& keys) {
        auto* a = new QAction(text, this);
        a->setShortcuts(keys);
        a->setShortcutContext(Qt::WindowShortcut);
        addAction(a);
        return a;
    };
    zoomIn_ = action(tr("Крупнее"),
                     {QKeySequence(QKeySequence::ZoomIn), QKeySequence(Qt::CTRL | Qt::Key_Equal)});
    zoomOut_ = action(tr("Мельче"), {QKeySequence(QKeySequence::ZoomOut)});
    zoomReset_ = action(tr("Обычный размер"), {QKeySequence(Qt::CTRL | Qt::Key_0)});
    auto* separator = new QAction(this);
    separator->setSeparator(true);
    addAction(separator);
    contrast_ = action(tr("Высокая контрастность"), {});
    contrast_->setCheckable(true);
    connect(zoomIn_, &QAction::triggered, this, [this] { setZoom(FormZoom::larger(zoom())); });
    connect(zoomOut_, &QAction::triggered, this, [this] { setZoom(FormZoom::smaller(zoom())); });
    connect(zoomReset_, &QAction::triggered, this, [this] { setZoom(FormZoom::kDefault); });
    connect(contrast_, &QAction::toggled, this, &TMainForm::setHighContrast);
    // A right click anywhere but in a text field (which has its own menu) offers them.
    setContextMenuPolicy(Qt::ActionsContextMenu);
    applyColours();
}

int TMainForm::zoom() const {
    return zoom_ ? zoom_->percent() : FormZoom::kDefault;
}

void TMainForm::setZoom(int percent) {
    if (!FormZoom::isStep(percent) || percent == zoom())
        return;
    zoom_->apply(percent);
    if (resultsZoom_)
        resultsZoom_->apply(percent);
    sizeGrids();
    focusMark_->replace();
    zoomIn_->setEnabled(percent != FormZoom::kSteps.back());
    zoomOut_->setEnabled(percent != FormZoom::kSteps.front());
    emit viewChanged();
}

void TMainForm::setHighContrast(bool on) {
    if (on == highContrast_)
        return;
    highContrast_ = on;
    contrast_->setChecked(on);
    applyColours();
    emit viewChanged();
}

void TMainForm::applyColours() {
    const MarkColours colours = MarkColours::of(highContrast_);
    for (TimelineDelegate* delegate : timelineDelegates_)
        delegate->setColours(colours);
    QPalette palette = StatLable->palette();
    palette.setColor(QPalette::WindowText, colours.status(changes_.statusColour));
    StatLable->setPalette(palette);
    for (QWidget* grid :
         {AGrid->viewport(), BGrid->viewport(), Asaver->viewport(), Bsaver->viewport()})
        grid->update();
}

void TMainForm::fillTables() {
    // The correspondence table: the error probability each offered parameter stands for.
    for (std::size_t row = 0; row < ulvamir::OfferedErrors::kTable.size(); ++row) {
        const ulvamir::OfferedError& offered = ulvamir::OfferedErrors::kTable[row];
        setCellText(PGrid, static_cast<int>(row), 0, QString::fromLatin1(offered.figure));
        setCellText(PGrid, static_cast<int>(row), 1, QString::number(offered.p));
    }

    for (int row = 0; row < ulvamir::DisplaySurface::kTimelineRows; row += 3)
        for (QTableWidget* grid : {AGrid, BGrid}) {
            setCellText(grid, row, 0, tr("Передатчик"));
            setCellText(grid, row + 1, 0, tr("Приемник"));
        }
}

void TMainForm::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The fixed size is the form's at the current zoom.
    if (size() != minimumSize())
        resize(minimumSize());
}

bool TMainForm::dropsTypedKey(const QKeyEvent* key) const {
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
    if (isEditingShortcut(key))
        return false;
    // Any other key with Control held types a control code.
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
            return dropsTypedKey(static_cast<QKeyEvent*>(event));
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

void TMainForm::paintRepeaterCell(const SaverView* grid, QPainter* painter, const QRect& rect,
                                  int row, const QString& text) {
    const QPalette& colours = grid->palette();
    painter->setFont(grid->font());
    // During a repetition the entry being sent is the last row, where the repetition put it.
    const int station = grid == Asaver ? 0 : 1;
    const bool repeated = changes_.repeating && row == changes_.repeaters[station].rows - 1;
    if (repeated) {
        const MarkColours marks = MarkColours::of(highContrast_);
        painter->fillRect(rect, marks.newestStep);
        painter->fillRect(QRect(rect.left(), rect.top(), 3, rect.height()), marks.newestStepLine);
    } else {
        painter->fillRect(rect, colours.color(QPalette::Base));
    }
    painter->setPen(colours.color(QPalette::Text));
    painter->drawText(rect.adjusted(2, 2, 0, 0), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                      text);
}

void TMainForm::paintTableCell(QPainter* painter, const QRect& rect, const QModelIndex& index) {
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
            setCellText(timelines[s], row, 1, DisplayTexts::shown(changes.timeline[s][row]));
        const QString info = QString::fromStdU16String(changes.info[s]);
        if (infos[s]->text() != info)
            infos[s]->setText(info);
        if (changes.logs[s].cleared)
            logs[s]->clear();
        logs[s]->appendLines(changes.logs[s].lines);
        const ulvamir::SharedDisplay::RepeaterRows& repeater = changes.repeaters[s];
        if (changes.repeaterResets != repeaterResets_[s]) {
            // A new run: the grid follows its newest entry again.
            repeaterResets_[s] = changes.repeaterResets;
            savers[s]->setFollowsEnd(true);
        }
        const QFontMetrics metrics(savers[s]->font());
        savers[s]->setTextWidth(metrics.horizontalAdvance(QLatin1Char('W')) * repeater.fieldLength);
        // The repeating mark is part of what a version shows.
        savers[s]->setRows(repeater.rows, repeater.version * 2 + (changes.repeating ? 1 : 0));
        if (timelineDelegates_[s]->newestGroup() != changes.newestGroup) {
            timelineDelegates_[s]->setNewestGroup(changes.newestGroup);
            timelines[s]->viewport()->update();
        }
    }

    const QString status = DisplayTexts::shown(changes.statusText);
    if (StatLable->text() != status)
        StatLable->setText(status);
    const QColor statusColour = MarkColours::of(highContrast_).status(changes.statusColour);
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
    stepKey_->setEnabled(paused);
    Pause->setText(paused ? tr("Возобновить") : tr("Пауза"));
    Pause->setToolTip(paused ? tr("Продолжить прогон; клавиша → — сделать один "
                                  "шаг и остаться на паузе")
                             : tr("Приостановить прогон после текущего шага; на "
                                  "паузе клавиша → делает один шаг"));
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
    // Over the middle of the window, wherever it has been moved; the window takes no input
    // while the results are up, but can be closed (DialogGuard).
    results_->move(frameGeometry().center() - results_->frameGeometry().center() + results_->pos());
    dialogGuard_->setDialog(results_);
    results_->show();
    results_->raise();
    results_->activateWindow();
    results_->Button1->setFocus(Qt::OtherFocusReason);
}

void TMainForm::showRunFailure(const QString& message) {
    showBox(ErrorDisplay::box(message));
}

void TMainForm::showBox(std::unique_ptr<QMessageBox> box) {
    // A child of the window, so that it opens over it; no modality, so that closing the window
    // still closes the program (DialogGuard keeps the input away meanwhile).
    box->setParent(this, box->windowFlags());
    box->setWindowModality(Qt::NonModal);
    if (zoom() != FormZoom::kDefault) {
        QFont font = box->font();
        if (font.pixelSize() > 0)
            font.setPixelSize(FormZoom::scaled(font.pixelSize(), zoom()));
        else
            font.setPointSizeF(font.pointSizeF() * zoom() / 100.0);
        box->setFont(font);
    }
    dialogGuard_->setDialog(box.get());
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

void TMainForm::stepWhilePaused() {
    runControl_->step();
}

void TMainForm::closeEvent(QCloseEvent* event) {
    runControl_->close();
    if (results_)
        results_->hide();
    if (box_)
        box_->hide();
    QWidget::closeEvent(event);
}
