// The lab window: the series form, Start and Cancel, progress, results table and plots.
#pragma once

#include <QElapsedTimer>
#include <QMainWindow>
#include <memory>
#include <optional>
#include <vector>

#include "FigureFormat.h"
#include "FilePath.h"
#include "PlotChoice.h"
#include "SeriesChart.h"
#include "SeriesResult.h"
#include "SeriesSession.h"

class QAction;
class QPrinter;
class QLabel;
class QProgressBar;
class QPushButton;
class QSortFilterProxyModel;
class QTableView;
class QTabWidget;
class PlotView;
class ResultsModel;
class SeriesForm;
class SeriesList;
class SeriesListView;

// A series runs in the window's SeriesSession, off the window's thread; the window shows what
// the session reports (progress, the end) and takes the finished points in a batch each time.
class LabWindow : public QMainWindow {
    Q_OBJECT
public:
    // The plots, by their place among the tabs; they start as re-requests against p and
    // throughput against h, and each can be set to show any choice.
    enum Plot { RatePlot, ThroughputPlot, PlotCount };

    // Whether the window starts with the form of the last session and keeps the form for the
    // next (Remembered), or leaves the user's settings alone (Untouched: a batch run).
    enum class Memory { Remembered, Untouched };

    explicit LabWindow(Memory memory = Memory::Remembered, QWidget* parent = nullptr);
    ~LabWindow() override;

    SeriesForm* form() const { return form_; }
    // The series (a list model) and their list on screen.
    SeriesList* seriesList() const { return series_; }
    SeriesListView* seriesView() const { return seriesView_; }
    ResultsModel* model() const { return model_; }
    QSortFilterProxyModel* proxy() const { return proxy_; }
    PlotView* plotView(int plot) const { return plots_.at(plot); }
    SeriesChart* chart(int plot) const;
    void setPlotChoice(int plot, const PlotChoice& choice);
    QPushButton* startButton() const { return start_; }
    QPushButton* cancelButton() const { return cancel_; }
    QProgressBar* progressBar() const { return progress_; }
    bool running() const { return session_.running(); }
    // Runs the series; tests reach its runners through it.
    SeriesSession& session() { return session_; }

    // The finished points of the series the table shows (the current one), in point order.
    ulvamir::PointStore::Range points() const;
    // Why the last series failed (a worker's error), empty when it did not.
    const QString& seriesFailure() const { return failure_; }

    // The series the plots draw: every ticked series of the list.
    std::vector<ShownSeries> shownSeries() const;

    // Adds a finished series (opened from a file) to the list and makes it current.
    int addSeries(const QString& name, std::vector<ulvamir::PointResult> points,
                  const QString& toolTip = {});
    int addSeries(const QString& name, std::shared_ptr<ulvamir::PointStore> points,
                  const QString& toolTip = {});
    // The name the next series started gets in the list and the legend, instead of the one
    // made from its parameters.
    void setNextSeriesName(const QString& name) { nextName_ = name; }
    // Opens a csv written by the lab or by ulvamir-series --format csv as a series. Returns
    // the reason of a refusal (naming the file and its first problem), empty on success; a
    // refused file changes nothing.
    QString openCsv(const FilePath& path);

    // Writes the form and the plots' choices as a named setup (JSON) to path; loads one
    // back, refusing a bad or foreign file (and while a series runs) with nothing changed.
    // Each returns the reason of a failure, empty on success.
    QString saveSetup(const FilePath& path, const QString& name) const;
    QString loadSetup(const FilePath& path);

    // The size, font scale and legend of the figures written (savePlot, copy, print).
    const FigureFormat& figureFormat() const { return figure_; }
    void setFigureFormat(const FigureFormat& format) { figure_ = format; }

    // Writes the table as csv (the bytes of ulvamir-series --format csv) or a plot as PNG,
    // SVG or PDF (by the ending) to path, whole or not at all. Returns the reason of a
    // failure (naming the path), empty on success.
    QString saveCsv(const FilePath& path) const;
    QString savePlot(int plot, const FilePath& path) const;
    // The table as tab-separated text, in the order the table shows it, also put on the
    // clipboard.
    QString copyTable() const;
    // Opens the table's row (of the model, in point order) in the lecture window: one run of
    // its protocol at its parameters and first seed. Returns what went wrong (also shown in
    // the status line), empty when the program started.
    QString openPointInLecture(int row);
    // Puts a plot on the clipboard as a figure of the figure format: as an image and as SVG
    // (image/svg+xml), so that it pastes into a word processor at full quality.
    void copyPlot(int plot) const;
    // Draws a plot at the figure format's size on the printer's page (the print dialog and its
    // preview draw through this).
    void printPlot(int plot, QPrinter& printer) const;
    // Writes the session report: the series' setup, the table with theory and ⚠ marks, the
    // plots with their captions, the program's version and the date, as one PDF. Returns the
    // reason of a failure (naming the path), empty on success.
    QString saveReport(const FilePath& path) const;
    // The plot of the tab shown, else the first.
    int currentPlot() const;
    // Tells of a failed write (the reason names the path); what the window holds stays.
    void showWriteError(const QString& reason);

public slots:
    // Starts the form's series; false when the form is refused or a series runs.
    bool start();
    void cancel();

signals:
    void seriesFinished(bool cancelled);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void showProgress(const SeriesSession::Progress& progress);
    void finishSeries(const SeriesSession::Outcome& outcome);
    // Redraws the plots when the shown series changed: while a series runs and when it ends,
    // through layouts made on the charts' own threads (later), else at once.
    void updateCharts(bool later = false);
    // Emits seriesFinished once no plot waits for its layout.
    void finishWhenDrawn();
    void updateActions();
    void saveCsvAs();
    void savePlotAs(int plot);
    void printDialog(int plot);
    void saveReportAs();
    void copy();
    void openCsvDialog();
    void saveSetupDialog();
    void loadSetupDialog();
    void showCurrentSeries(int id);
    void rememberForm() const;

    SeriesForm* form_ = nullptr;
    QPushButton* start_ = nullptr;
    QPushButton* cancel_ = nullptr;
    QProgressBar* progress_ = nullptr;
    QLabel* status_ = nullptr;
    SeriesList* series_ = nullptr;
    SeriesListView* seriesView_ = nullptr;
    int running_ = -1; // the id of the running series in the list
    QTabWidget* tabs_ = nullptr;
    ResultsModel* model_ = nullptr;
    QSortFilterProxyModel* proxy_ = nullptr;
    QTableView* table_ = nullptr;
    QList<PlotView*> plots_;
    QList<QAction*> exportActions_;
    Memory memory_ = Memory::Remembered;
    FigureFormat figure_;
    QString nextName_;

    SeriesSession session_;
    QString failure_;
    QElapsedTimer sinceCharts_;
    bool chartsDirty_ = false;
    // A series has ended and its seriesFinished waits for the plots: whether it was cancelled.
    std::optional<bool> finishing_;
};
