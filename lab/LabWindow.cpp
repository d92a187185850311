// The lab window: the series form, Start and Cancel, progress, results table and plots.
#include "LabWindow.h"

#include "FileDialog.h"
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollArea>
#include <QSettings>
#include <QSortFilterProxyModel>
#include <QSplitter>
#include <QTabWidget>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>
#include <exception>

#include "AtomicFile.h"
#include "ChartExport.h"
#include "FigureDialog.h"
#include "LabSetup.h"
#include "PlotView.h"
#include "PointLecture.h"
#include "ProblemText.h"
#include "ResultsModel.h"
#include "SeriesForm.h"
#include "SeriesList.h"
#include "SeriesListView.h"
#include "SeriesOutput.h"
#include "SessionReport.h"
#include "TheoryPanel.h"

using ulvamir::PointResult;

namespace {

// While points come in, the plots are redrawn at most every 250 ms, and at most a fifth of
// the time, so that a series of very many points keeps the window responsive.
constexpr qint64 kChartsMs = 250;

// Rounds to the nearest second and shows hours only from one hour up. For example, 75.6 s gives 76
// and "1:16", and 3725.4 s gives 3725 and "1:02:05".
QString duration(double seconds) {
    const qint64 whole = static_cast<qint64>(seconds + 0.5);
    if (whole >= 3600)
        return QStringLiteral("%1:%2:%3")
            .arg(whole / 3600)
            .arg(whole / 60 % 60, 2, 10, QLatin1Char('0'))
            .arg(whole % 60, 2, 10, QLatin1Char('0'));
    return QStringLiteral("%1:%2").arg(whole / 60).arg(whole % 60, 2, 10, QLatin1Char('0'));
}

// «5 точек», «5 прогонов», «из 5 прогонов».
QString pointCount(qint64 n) {
    // tr with %n picks the plural form of the translation from n, which is cast to int.
    return QObject::tr("%n точек", nullptr, static_cast<int>(n));
}

QString runs(qint64 n) {
    return QObject::tr("%n прогонов", nullptr, static_cast<int>(n));
}

QString ofRuns(qint64 n) {
    // The "genitive" disambiguation keeps this entry apart from runs(), so "из 5 прогонов" can be
    // translated in another grammatical case than "5 прогонов".
    return QObject::tr("%n прогонов", "genitive", static_cast<int>(n));
}

} // namespace

// Builds the left panel (form, buttons, progress, series list) and the right side (plots, theory,
// table), then the menus. It connects the form, the series list and the session, and loads the
// remembered form only for Memory::Remembered.
LabWindow::LabWindow(Memory memory, QWidget* parent) : QMainWindow(parent), memory_(memory) {
    setWindowTitle(tr("Ульвамир — серии опытов"));
    setObjectName(QStringLiteral("labWindow"));

    // Left: the form, Start and Cancel, progress.
    auto* panel = new QWidget;
    auto* panelLayout = new QVBoxLayout(panel);
    form_ = new SeriesForm;
    panelLayout->addWidget(form_);
    auto* buttons = new QHBoxLayout;
    start_ = new QPushButton(tr("Старт"));
    start_->setObjectName(QStringLiteral("start"));
    start_->setDefault(true);
    cancel_ = new QPushButton(tr("Отмена"));
    cancel_->setObjectName(QStringLiteral("cancel"));
    cancel_->setEnabled(false);
    buttons->addWidget(start_);
    buttons->addWidget(cancel_);
    panelLayout->addLayout(buttons);
    progress_ = new QProgressBar;
    progress_->setObjectName(QStringLiteral("progress"));
    // The range is 0 to 1000, so showProgress sets fraction × 1000: a fraction of 0.4567 shows as
    // 456, in steps of a tenth of a percent.
    progress_->setRange(0, 1000);
    progress_->setValue(0);
    progress_->setTextVisible(true);
    progress_->setFormat(tr("Серия не запущена"));
    panelLayout->addWidget(progress_);
    status_ = new QLabel;
    status_->setObjectName(QStringLiteral("status"));
    status_->setWordWrap(true);
    panelLayout->addWidget(status_);
    auto* seriesBox = new QGroupBox(tr("Серии"));
    auto* seriesLayout = new QVBoxLayout(seriesBox);
    // Both the series list and the results model have the window as parent, so they live exactly
    // as long as the window.
    series_ = new SeriesList(this);
    seriesView_ = new SeriesListView(series_);
    seriesLayout->addWidget(seriesView_);
    panelLayout->addWidget(seriesBox);
    panelLayout->addStretch();
    auto* scroll = new QScrollArea;
    scroll->setWidget(panel);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The scroll area never scrolls sideways, so its minimum width follows the panel's own size
    // hint to keep the form from being clipped.
    scroll->setMinimumWidth(panel->sizeHint().width() + 24);

    // Right: the table, the plots and the theory.
    model_ = new ResultsModel(this);
    proxy_ = new QSortFilterProxyModel(this);
    proxy_->setSourceModel(model_);
    // Sorting compares the values the model gives under Qt::UserRole rather than the shown text of
    // the cells.
    proxy_->setSortRole(Qt::UserRole);
    table_ = new QTableView;
    table_->setObjectName(QStringLiteral("results"));
    table_->setModel(proxy_);
    table_->setSortingEnabled(true);
    table_->sortByColumn(-1, Qt::AscendingOrder); // point order until a header is clicked
    table_->setAlternatingRowColors(true);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Columns fit the rows in sight: measuring the first thousand rows (Qt's default) for
    // every batch of rows that comes in kept the window busy for tenths of a second while a
    // series of many points ran. Rows are of one fixed height, so the row header need not
    // measure them either.
    table_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    table_->horizontalHeader()->setResizeContentsPrecision(0);
    table_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    table_->verticalHeader()->setDefaultSectionSize(table_->fontMetrics().height() + 6);
    table_->setMinimumHeight(160);
    // A row's menu opens its point in the lecture window, one run step by step.
    table_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(table_, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        const QModelIndex index = table_->indexAt(at);
        if (!index.isValid())
            return;
        // The view may be sorted, so the row is mapped to the source model. openPointInLecture
        // indexes model_->points() by that source row.
        const int row = proxy_->mapToSource(index).row();
        QMenu menu;
        menu.addAction(tr("Показать прогон по шагам (ulvamir-protocols)"), this,
                       [this, row] { openPointInLecture(row); });
        menu.exec(table_->viewport()->mapToGlobal(at));
    });

    // The plots and the theory above, the table below: a point shows in both as it comes.
    tabs_ = new QTabWidget;
    for (const PlotChoice& choice : {PlotChoice::ratePlot(), PlotChoice::throughputPlot()}) {
        auto* view = new PlotView(choice);
        view->setObjectName(QStringLiteral("plot%1").arg(plots_.size() + 1));
        // The index is taken before the view is appended, so it equals the view's position in
        // plots_. The first view gets 0 and the tab "1. …".
        const int plot = static_cast<int>(plots_.size());
        plots_ << view;
        // Numbered, so that two plots of the same choice still have tabs of their own.
        const auto tabText = [view, plot] {
            return tr("%1. %2").arg(plot + 1).arg(view->tabTitle());
        };
        tabs_->addTab(view, tabText());
        connect(view, &PlotView::choiceChanged, this,
                [this, view, tabText] { tabs_->setTabText(tabs_->indexOf(view), tabText()); });
        connect(view, &PlotView::exportRequested, this, [this, plot] { savePlotAs(plot); });
        // Each chart's drawn signal retries finishWhenDrawn, so a finish held back by a pending
        // layout is emitted once the last chart has been drawn.
        connect(view->chart(), &SeriesChart::drawn, this, &LabWindow::finishWhenDrawn);
    }
    tabs_->addTab(new TheoryPanel, tr("Теория"));
    auto* right = new QSplitter(Qt::Vertical);
    right->addWidget(tabs_);
    right->addWidget(table_);
    right->setStretchFactor(0, 3);
    right->setStretchFactor(1, 2);
    right->setCollapsible(0, false);
    right->setCollapsible(1, false);

    auto* splitter = new QSplitter;
    splitter->addWidget(scroll);
    splitter->addWidget(right);
    splitter->setStretchFactor(0, 0);
    splitter->setStretchFactor(1, 1);
    splitter->setCollapsible(0, false);
    setCentralWidget(splitter);

    // Menu and tool bar.
    QMenu* file = menuBar()->addMenu(tr("&Файл"));
    auto* toolbar = addToolBar(tr("Экспорт"));
    toolbar->setObjectName(QStringLiteral("exportBar"));
    toolbar->setMovable(false);
    toolbar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // Each export action goes into both the File menu and the tool bar, and also into
    // exportActions_. updateActions then enables or disables all of them together.
    const auto addExport = [&](const QString& text, auto slot, const QKeySequence& keys = {}) {
        QAction* action = file->addAction(text, this, slot);
        action->setShortcut(keys);
        toolbar->addAction(action);
        exportActions_ << action;
        return action;
    };
    addExport(
        tr("Таблица в CSV…"), [this] { saveCsvAs(); }, QKeySequence::Save);
    // Ctrl+C copies what has the focus: the table, or the plot shown.
    addExport(
        tr("Копировать"), [this] { copy(); }, QKeySequence::Copy);
    addExport(
        tr("Рисунок графика…"), [this] { savePlotAs(currentPlot()); },
        QKeySequence(Qt::CTRL | Qt::Key_E));
    addExport(
        tr("Печать графика…"), [this] { printDialog(currentPlot()); }, QKeySequence::Print);
    addExport(tr("Отчёт в PDF…"), [this] { saveReportAs(); });
    file->addSeparator();
    file->addAction(tr("Открыть серию из CSV…"), QKeySequence::Open, this,
                    &LabWindow::openCsvDialog);
    file->addSeparator();
    file->addAction(tr("Открыть опыт…"), this, &LabWindow::loadSetupDialog);
    file->addAction(tr("Сохранить опыт…"), this, &LabWindow::saveSetupDialog);
    file->addSeparator();
    file->addAction(tr("Выход"), QKeySequence::Quit, this, &QWidget::close);

    connect(start_, &QPushButton::clicked, this, &LabWindow::start);
    connect(cancel_, &QPushButton::clicked, this, &LabWindow::cancel);
    connect(form_, &SeriesForm::submitted, this, &LabWindow::start);
    connect(form_, &SeriesForm::validityChanged, this,
            [this](bool valid) { start_->setEnabled(valid && !running()); });
    // Showing or hiding a series redraws the plots at once (updateCharts without later) and
    // re-checks the export actions.
    connect(series_, &SeriesList::shownChanged, this, [this] {
        chartsDirty_ = true;
        updateCharts();
        updateActions();
    });
    connect(series_, &SeriesList::currentChanged, this, &LabWindow::showCurrentSeries);
    // The list's insertion signals go straight to the model, so the table grows in step with the
    // series' points.
    connect(series_, &SeriesList::pointsAboutToBeInserted, model_,
            &ResultsModel::pointsAboutToBeInserted);
    connect(series_, &SeriesList::pointsInserted, model_, &ResultsModel::pointsInserted);
    connect(&session_, &SeriesSession::progressed, this, &LabWindow::showProgress);
    connect(&session_, &SeriesSession::finished, this, &LabWindow::finishSeries);

    if (memory_ == Memory::Remembered) {
        QSettings settings;
        form_->load(settings);
    }
    start_->setEnabled(form_->isValid());
    updateActions();
    // The size the window opens at, within the screen's free area so that nothing at its right
    // edge (the plot's save button) starts off the screen of a 1280-pixel projector.
    QSize size(1340, 900);
    // screen() can be null, for example before the window is placed. The size then stays 1340×900.
    if (const QScreen* shown = screen())
        size = size.boundedTo(shown->availableGeometry().size());
    resize(size);
}

LabWindow::~LabWindow() = default; // the session cancels and joins its series' threads

ulvamir::PointStore::Range LabWindow::points() const {
    return model_->points();
}

// Returns false and changes nothing while a series runs or while the form holds no valid options.
// Returns true once the session has started the new series.
bool LabWindow::start() {
    const auto options = form_->options();
    if (running() || !options)
        return false;
    // If the last series is still waiting for its plots to be drawn, its seriesFinished is emitted
    // now. Whoever waits on it then sees that finish before the new series begins.
    if (finishing_) {
        // The last series' plots are still being laid out: it is finished all the same.
        const bool cancelled = *finishing_;
        finishing_.reset();
        emit seriesFinished(cancelled);
    }
    // The form is remembered before the series starts, even if the start then fails. rememberForm
    // itself skips this for Memory::Untouched.
    rememberForm();

    std::shared_ptr<const ulvamir::PointStore> store;
    try {
        store = session_.start(options->plan, options->jobs);
    } catch (const std::exception& error) {
        // The form checks by the same rules, so this is not expected; say why and keep the
        // last series' points.
        status_->setText(tr("Серия не запущена: %1").arg(QString::fromLocal8Bit(error.what())));
        return false;
    }
    failure_.clear();
    // The new series joins the list and the table; the earlier ones stay in the list.
    running_ =
        series_->add(nextName_.isEmpty() ? SeriesList::nameOf(options->plan) : nextName_, store);
    nextName_.clear();
    series_->setBusy(running_);
    chartsDirty_ = true;
    updateCharts(true);

    form_->setEditable(false);
    start_->setEnabled(false);
    cancel_->setEnabled(true);
    status_->setText(tr("Серия идёт: %1, на каждую %2")
                         .arg(pointCount(options->plan.pointCount()), runs(options->plan.runs)));
    progress_->setValue(0);
    progress_->setFormat(tr("0 из %1").arg(ofRuns(options->plan.totalRuns())));
    updateActions();
    return true;
}

void LabWindow::cancel() {
    if (!running())
        return;
    cancel_->setEnabled(false);
    status_->setText(tr("Отмена…"));
    session_.cancel();
}

void LabWindow::showProgress(const SeriesSession::Progress& progress) {
    // The session's store holds the finished points already; the list, the table and the
    // plots take in those that came since the last report.
    const std::size_t before = series_->points(running_).size();
    series_->pointsArrived(running_);
    if (series_->points(running_).size() != before)
        chartsDirty_ = true;
    progress_->setValue(static_cast<int>(progress.fraction * 1000));
    const std::optional<double> left = progress.secondsLeft();
    progress_->setFormat(
        tr("%1 из %2 · %3")
            .arg(progress.counts.runsDone)
            .arg(ofRuns(progress.counts.runsTotal),
                 left ? tr("осталось ≈ %1").arg(duration(*left)) : tr("осталось …")));
    // Redraws at most once per kChartsMs since the last updateCharts. Points that come in between
    // wait for a later report or for finishSeries.
    if (chartsDirty_ && sinceCharts_.elapsed() >= kChartsMs)
        updateCharts(true);
}

void LabWindow::finishSeries(const SeriesSession::Outcome& outcome) {
    // The id is saved before running_ becomes -1, because the rest of this method still needs the
    // series that just ended.
    const int ran = running_;
    series_->pointsArrived(ran); // every point is stored once every worker has returned
    running_ = -1;
    series_->setBusy(-1);
    if (series_->points(ran).empty())
        series_->remove(ran, false); // cancelled before any point finished: nothing to keep
    chartsDirty_ = true;
    updateCharts(true);
    form_->setEditable(true);
    start_->setEnabled(form_->isValid());
    cancel_->setEnabled(false);
    const auto finished = static_cast<qlonglong>(series_->points(ran).size());
    const auto& counts = outcome.progress.counts;
    failure_ = outcome.failure;
    // A failure is reported even when the series was also cancelled. Only a series that completed
    // normally sets the bar to full.
    if (!failure_.isEmpty()) {
        status_->setText(
            tr("Серия прервана ошибкой: %1. Готово %2 из %3, они сохранены в таблице.")
                .arg(failure_)
                .arg(finished)
                .arg(tr("%n точек", "genitive", static_cast<int>(counts.pointsTotal))));
        progress_->setFormat(
            tr("Ошибка: %1 из %2").arg(counts.runsDone).arg(ofRuns(counts.runsTotal)));
    } else if (outcome.cancelled) {
        status_->setText(
            tr("Серия отменена: готово %1 из %2, они сохранены в таблице.")
                .arg(finished)
                .arg(tr("%n точек", "genitive", static_cast<int>(counts.pointsTotal))));
        progress_->setFormat(
            tr("Отменено: %1 из %2").arg(counts.runsDone).arg(ofRuns(counts.runsTotal)));
    } else {
        status_->setText(tr("Серия завершена за %1: %2.")
                             .arg(duration(outcome.progress.seconds), pointCount(finished)));
        progress_->setValue(1000);
        progress_->setFormat(tr("Готово: %1").arg(runs(counts.runsTotal)));
    }
    updateActions();
    // The plots of the last points are being laid out; the series is finished for whoever
    // waits on it (an export, a batch run) once they are drawn.
    finishing_ = outcome.cancelled;
    finishWhenDrawn();
}

void LabWindow::finishWhenDrawn() {
    // Does nothing when no finish is owed or when any chart still has a layout pending. The next
    // drawn signal calls this again.
    if (!finishing_ || std::any_of(plots_.begin(), plots_.end(), [](const PlotView* view) {
            return view->chart()->layoutPending();
        }))
        return;
    const bool cancelled = *finishing_;
    finishing_.reset();
    emit seriesFinished(cancelled);
}

// With later, each chart only takes a request for the series (requestSeries); without it, the
// views are set at once. In both cases the dirty flag is cleared and the throttle timer restarts.
void LabWindow::updateCharts(bool later) {
    if (!chartsDirty_)
        return;
    const std::vector<ShownSeries> series = shownSeries();
    for (PlotView* view : plots_)
        if (later)
            view->chart()->requestSeries(series);
        else
            view->setSeries(series);
    chartsDirty_ = false;
    sinceCharts_.start();
}

void LabWindow::updateActions() {
    // The actions follow the points of the series shown in the table, not of every series in the
    // list.
    const bool any = !model_->points().empty();
    for (QAction* action : exportActions_)
        action->setEnabled(any);
}

// Returns an empty string on success, or the exception's text. commit is reached only after every
// row has been written and the writer has finished.
QString LabWindow::saveCsv(const FilePath& path) const {
    try {
        // Row by row into the file, so a table of a million points is not copied as a whole.
        ulvamir::AtomicFile file(path.bytes());
        ulvamir::SeriesOutput writer(ulvamir::SeriesOutput::Format::Csv, false, {},
                                     [&file](std::string_view text) { file.write(text); });
        for (const PointResult& point : model_->points())
            writer.add(point);
        writer.finish();
        file.commit();
    } catch (const std::exception& error) {
        return QString::fromLocal8Bit(error.what());
    }
    return {};
}

SeriesChart* LabWindow::chart(int plot) const {
    return plots_.at(plot)->chart();
}

void LabWindow::setPlotChoice(int plot, const PlotChoice& choice) {
    plots_.at(plot)->setChoice(choice);
}

std::vector<ShownSeries> LabWindow::shownSeries() const {
    return series_->shown();
}

void LabWindow::showCurrentSeries(int id) {
    // The table switches to the chosen series, showing as many of its store's points as the list
    // has taken in so far.
    model_->show(id, series_->store(id), series_->points(id).size());
    updateActions();
}

int LabWindow::addSeries(const QString& name, std::vector<PointResult> points,
                         const QString& toolTip) {
    return series_->add(name, std::move(points), toolTip);
}

int LabWindow::addSeries(const QString& name, std::shared_ptr<ulvamir::PointStore> points,
                         const QString& toolTip) {
    return series_->add(name, std::move(points), toolTip);
}

// Opens a CSV file into a new series named after the file's stem, with the shown path as the
// tooltip. Returns the reading problem, or an empty string.
QString LabWindow::openCsv(const FilePath& path) {
    std::shared_ptr<ulvamir::PointStore> points;
    const QString problem = ProblemText::readCsv(path, points);
    if (!problem.isEmpty())
        return problem;
    addSeries(path.stem(), std::move(points), path.shown());
    return {};
}

// Takes the text of every option of the table from the form, and the plot choices in the order of
// plots_. Returns the write error, or an empty string.
QString LabWindow::saveSetup(const FilePath& path, const QString& name) const {
    LabSetup setup;
    setup.name = name;
    for (const ulvamir::SeriesOption& option : ulvamir::SeriesOptions::table())
        setup.texts[std::string(option.name)] =
            form_->optionText(std::string(option.name)).toStdString();
    for (const PlotView* view : plots_)
        setup.plots.push_back(view->choice());
    try {
        setup.write(path);
    } catch (const std::exception& error) {
        return QString::fromLocal8Bit(error.what());
    }
    return {};
}

// Refused while a series runs. The file is read and checked whole before anything changes, so a
// refused file leaves the form and the plots as they were.
QString LabWindow::loadSetup(const FilePath& path) {
    const auto refused = [&](const QString& reason) {
        return tr("Опыт из файла %1 не загружен: %2").arg(path.shown(), reason);
    };
    if (running())
        return refused(tr("идёт серия"));
    LabSetup setup;
    try {
        setup = LabSetup::read(path);
    } catch (const LabSetupError& error) {
        return refused(error.reason());
    }
    form_->setFromOptions(setup.texts);
    // Plot choices beyond the window's plots are ignored. Plots that the file does not cover keep
    // their current choice.
    for (std::size_t i = 0; i < setup.plots.size() && i < static_cast<std::size_t>(plots_.size());
         ++i)
        plots_.at(static_cast<int>(i))->setChoice(setup.plots[i]);
    status_->setText(tr("Загружен опыт «%1»").arg(setup.name));
    return {};
}

void LabWindow::saveSetupDialog() {
    bool ok = false;
    const QString name = QInputDialog::getText(this, tr("Сохранить опыт"), tr("Название опыта:"),
                                               QLineEdit::Normal, tr("Опыт"), &ok);
    if (!ok)
        return;
    // The name as a file name: without the characters file systems and their users trip on.
    QString stem = name;
    static const QRegularExpression awkward(QStringLiteral("[/\\\\:*?\"<>|]"));
    stem.replace(awkward, QStringLiteral("-"));
    const QString path = FileDialog::saveFileName(
        this, tr("Сохранить опыт"), stem + QStringLiteral(".json"), tr("Опыт (*.json)"));
    if (path.isEmpty())
        return;
    const QString error = saveSetup(path, name);
    if (!error.isEmpty())
        showWriteError(error);
    else
        status_->setText(tr("Опыт сохранён: %1").arg(FilePath(path).shown()));
}

void LabWindow::loadSetupDialog() {
    const QString path =
        FileDialog::openFileName(this, tr("Открыть опыт"), tr("Опыт (*.json);;Все файлы (*)"));
    if (path.isEmpty())
        return;
    const QString error = loadSetup(path);
    if (!error.isEmpty())
        QMessageBox::warning(this, tr("Опыт не загружен"), error);
}

void LabWindow::openCsvDialog() {
    const QStringList paths = FileDialog::openFileNames(this, tr("Открыть серию"),
                                                        tr("Таблица CSV (*.csv);;Все файлы (*)"));
    // Stops at the first file that cannot be opened. Files opened before it stay in the list.
    for (const QString& path : paths) {
        const QString problem = openCsv(path);
        if (!problem.isEmpty()) {
            QMessageBox::warning(this, tr("Серия не открыта"), problem);
            return;
        }
        status_->setText(tr("Серия открыта: %1").arg(FilePath(path).shown()));
    }
}

QString LabWindow::savePlot(int plot, const FilePath& path) const {
    // A chart of its own for the file, so the one on screen keeps its size and place.
    return ChartExport::save(plots_.at(plot)->choice(), shownSeries(), path, figure_);
}

// The rows are taken in the view's order and mapped to source rows, so the copied text follows the
// sorting on screen.
QString LabWindow::copyTable() const {
    std::vector<int> rows;
    for (int row = 0; row < proxy_->rowCount(); ++row)
        rows.push_back(proxy_->mapToSource(proxy_->index(row, 0)).row());
    const QString text = model_->tabSeparated(rows);
    QApplication::clipboard()->setText(text);
    return text;
}

int LabWindow::currentPlot() const {
    const int shown =
        static_cast<int>(plots_.indexOf(qobject_cast<PlotView*>(tabs_->currentWidget())));
    // The theory tab is not a PlotView, so indexOf gives -1 there and RatePlot is used.
    return shown >= 0 ? shown : RatePlot;
}

void LabWindow::copy() {
    // The table is copied when it has the focus or when the theory tab is shown. Otherwise the
    // plot in the current tab is copied.
    if (table_->hasFocus() || !qobject_cast<PlotView*>(tabs_->currentWidget()))
        copyTable();
    else
        copyPlot(currentPlot());
}

// The figure is built apart from the one on screen and put on the clipboard as both a PNG image
// and SVG. The clipboard takes ownership of the QMimeData.
void LabWindow::copyPlot(int plot) const {
    const auto chart = ChartExport::chartOf(plots_.at(plot)->choice(), shownSeries(), figure_);
    const QByteArray png = ChartExport::png(chart.get(), figure_);
    const QByteArray svg = ChartExport::svg(chart.get(), figure_,
                                            PlotChoice::title(plots_.at(plot)->choice().measure));
    auto* data = new QMimeData;
    data->setImageData(QImage::fromData(png, "PNG"));
    data->setData(QStringLiteral("image/svg+xml"), svg);
    QApplication::clipboard()->setMimeData(data);
}

void LabWindow::printPlot(int plot, QPrinter& printer) const {
    const auto chart = ChartExport::chartOf(plots_.at(plot)->choice(), shownSeries(), figure_);
    QPainter painter(&printer);
    ChartExport::paint(chart.get(), figure_, painter, printer.resolution());
}

// The preview asks for pages through paintRequested. Each request builds a new chart in printPlot
// at the printer's resolution.
void LabWindow::printDialog(int plot) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(PlotChoice::title(plots_.at(plot)->choice().measure));
    QPrintPreviewDialog preview(&printer, this);
    preview.setWindowTitle(tr("Печать графика — предварительный просмотр"));
    connect(&preview, &QPrintPreviewDialog::paintRequested, this,
            [this, plot](QPrinter* target) { printPlot(plot, *target); });
    preview.exec();
}

QString LabWindow::saveReport(const FilePath& path) const {
    SessionReport report;
    // The report carries the name of the current series, the table's model, every plot's choice
    // and the series shown on the plots.
    report.seriesName = series_->name(series_->current());
    report.model = model_;
    for (const PlotView* view : plots_)
        report.plots.push_back(view->choice());
    report.series = shownSeries();
    report.figure = figure_;
    return report.save(path);
}

void LabWindow::saveReportAs() {
    const QString path = FileDialog::saveFileName(
        this, tr("Сохранить отчёт"), QStringLiteral("report.pdf"), tr("Отчёт PDF (*.pdf)"));
    if (path.isEmpty())
        return;
    const QString error = saveReport(path);
    if (!error.isEmpty())
        showWriteError(error);
    else
        status_->setText(tr("Отчёт сохранён: %1").arg(path));
}

void LabWindow::saveCsvAs() {
    const QString path = FileDialog::saveFileName(
        this, tr("Сохранить таблицу"), QStringLiteral("series.csv"), tr("Таблица CSV (*.csv)"));
    if (path.isEmpty())
        return;
    const QString error = saveCsv(path);
    if (!error.isEmpty())
        showWriteError(error);
    else
        status_->setText(tr("Таблица сохранена: %1").arg(FilePath(path).shown()));
}

void LabWindow::savePlotAs(int plot) {
    // The figure's size, font and legend first, then the file.
    FigureDialog dialog(figure_, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    figure_ = dialog.format();
    QString selected;
    const QString path = FileDialog::saveFileName(
        this, tr("Сохранить рисунок"),
        plots_.at(plot)->choice().fileStem() + QStringLiteral(".png"),
        tr("Рисунок PNG (*.png);;Рисунок SVG (*.svg);;Рисунок PDF (*.pdf)"), &selected);
    if (path.isEmpty())
        return;
    QString target = path;
    // A path without an extension that ChartExport knows gets one from the chosen filter. For
    // example, "fig" with the SVG filter is saved as "fig.svg"; any other filter falls back to
    // PNG.
    if (!ChartExport::formatOf(target))
        target += selected.contains(QStringLiteral("*.svg"))   ? QStringLiteral(".svg")
                  : selected.contains(QStringLiteral("*.pdf")) ? QStringLiteral(".pdf")
                                                               : QStringLiteral(".png");
    const QString error = savePlot(plot, target);
    if (!error.isEmpty())
        showWriteError(error);
    else
        status_->setText(tr("График сохранён: %1").arg(FilePath(target).shown()));
}

void LabWindow::showWriteError(const QString& reason) {
    QMessageBox::warning(
        this, tr("Файл не записан"),
        tr("%1.\n\nДанные в окне сохранены.").arg(ProblemText::writeError(reason)));
}

void LabWindow::rememberForm() const {
    // Memory::Untouched never writes the settings, so a batch run leaves the remembered form
    // untouched.
    if (memory_ == Memory::Untouched)
        return;
    QSettings settings;
    form_->save(settings);
}

void LabWindow::closeEvent(QCloseEvent* event) {
    // The form is remembered on every close, and the running series is abandoned rather than
    // waited for.
    rememberForm();
    // Closing ends the series: the workers stop within 100 ms and are joined when the window
    // is destroyed.
    session_.abandon();
    event->accept();
}

QString LabWindow::openPointInLecture(int row) {
    const ulvamir::PointStore::Range points = model_->points();
    // A row outside the current points opens nothing and returns an empty string, so no problem is
    // shown for it.
    if (row < 0 || static_cast<std::size_t>(row) >= points.size())
        return {};
    const QString problem = PointLecture::open(points[static_cast<std::size_t>(row)]);
    if (!problem.isEmpty())
        status_->setText(problem);
    return problem;
}
