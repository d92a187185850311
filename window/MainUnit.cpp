// The main window: input fields, correspondence table, the stations' displays and commands.
#include "MainUnit.h"

#include <QCloseEvent>
#include <QHeaderView>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QStyle>
#include <QTableWidget>
#include <algorithm>

#include "CellToolTip.h"
#include "DrawCellDelegate.h"
#include "FormFonts.h"
#include "SaverView.h"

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

TMainForm::TMainForm(QWidget* parent, ulvamir::PacerClock* clock)
    : QWidget(parent), Timer1(new QTimer(this)),
      runControl_(
          std::make_unique<RunControl>(*this, clock ? *clock : ulvamir::PacerClock::steady())) {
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
    setUpToolTips();
    FormCreate();

    connect(Start, &QPushButton::clicked, this, &TMainForm::StartClick);
    connect(Pause, &QPushButton::clicked, this, &TMainForm::PauseClick);
    connect(Stop, &QPushButton::clicked, this, &TMainForm::StopClick);
    connect(Timer1, &QTimer::timeout, this, &TMainForm::Timer1Timer);
}

TMainForm::~TMainForm() {
    // The worker writes to the display and calls back into the window: end it first.
    runControl_.reset();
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

    if (changes.timerEnabled)
        Timer1->start();
}

void TMainForm::StartClick() {
    runControl_->start();
}

void TMainForm::PauseClick() {
    runControl_->pause();
}

void TMainForm::StopClick() {
    runControl_->stop();
}

void TMainForm::Timer1Timer() {
    runControl_->endOfRunTimer();
}

void TMainForm::closeEvent(QCloseEvent* event) {
    runControl_->close();
    QWidget::closeEvent(event);
}
