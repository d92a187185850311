// The main window: input fields, correspondence table, the stations' displays and commands.
#pragma once

#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <array>
#include <memory>

#include "PacerClock.h"
#include "RunControl.h"
#include "RunState.h"
#include "SharedDisplay.h"
#include "ui_MainUnit.h"

class DialogGuard;
class FocusMark;
class FormZoom;
class QAction;
class QCloseEvent;
class QKeyEvent;
class QMessageBox;
class QModelIndex;
class QPainter;
class QShortcut;
class TStopForm;
class TimelineDelegate;

// Names. The window keeps the names of the form it reproduces, so that the form's
// description and this code can be read side by side: TMainForm (the main form, in MainUnit)
// and TStopForm (the results dialog, in StopUnit); the controls as the form named them:
// kEdit, NEdit, hEdit and pComboBox (the inputs k, N, h, p), TrackBar (the demo speed), DemoRB
// and ExpRB (the modes), PGrid (the correspondence table), AGrid and BGrid (the stations'
// timelines), Asaver and Bsaver (their storage-repeaters), Ainf and Binf (their «ЗОК»), Aget
// and Bget (their logs), StatLable (the status line, spelled as the form spelled it), Progress,
// InputData (the input group), Label1 ... Label10 (the labels) and Start, Pause and Stop with
// their handlers StartClick, PauseClick and StopClick. Everything else is named for what it
// does.
//
// The controls are the named members of Ui::TMainForm. Every control the worker writes is
// a view of the shared display: writers change display() (from any thread), and the window
// applies the changes on its own thread, at most once per kRefreshIntervalMs. The repeater
// grids tell the display which rows they have in sight and show the rows it publishes; the
// window never reads the run's state while a worker runs. The commands go to the run
// control, which owns the run; the window shows what it reports: its state in the buttons
// (showRunState), a refused Start in a message box, the results in the results dialog.
class TMainForm : public QWidget, public Ui::TMainForm {
    Q_OBJECT
public:
    static constexpr int kClientWidth = 796;
    static constexpr int kClientHeight = 677;
    static constexpr int kLeft = 312;
    static constexpr int kTop = 132;
    static constexpr int kGridLineWidth = 1;
    static constexpr int kTimelineRowHeight = 16; // AGrid, BGrid, PGrid, below each a line
    static constexpr int kSaverRowHeight = 24;    // Asaver, Bsaver, below each a line
    static constexpr int kSaverColumnWidth = 188;
    static constexpr int kPGridColumnWidth = 77;
    static constexpr int kDefaultColumnWidth = 64;
    // How far the timelines' text column reaches past the grid's right edge.
    static constexpr int kTimelineOverhang = 14;
    static constexpr int kRefreshIntervalMs = 16;
    // The rows of a repeater asked for beyond those that fit whole: the one cut at the bottom.
    static constexpr int kPartlyVisibleRows = 1;

    // Demo delays are measured with clock (the system's steady clock when none is given).
    explicit TMainForm(QWidget* parent = nullptr, ulvamir::PacerClock* clock = nullptr);
    ~TMainForm() override;

    // The dialog that shows each run's results. Without one (some tests) a run's results
    // count as closed as soon as they are ready.
    void setResultsDialog(TStopForm* results);

    // The display elements shared with the worker.
    ulvamir::SharedDisplay& display() { return display_; }

    // Applies every pending change of the shared display to the controls now. Window thread.
    void refreshDisplay();

    // The counters, flags and repeaters shared with the worker of the current run.
    const ulvamir::RunState& runState() const { return runControl_->runState(); }
    // The run's repeaters (written by the worker in a run; tests write them between runs,
    // telling the display as the worker does). The grids show only what the display publishes.
    ulvamir::Repeaters& repeaters() { return runControl_->repeaters(); }
    // The run's state machine.
    const RunControl& runControl() const { return *runControl_; }
    RunControl& runControl() { return *runControl_; }
    // The pacing of demo delays; the speed slider sets its speed.
    ulvamir::DemoPacer& pacer() { return runControl_->pacer(); }
    // True from an accepted Start until the results of the run are closed.
    bool running() const { return runControl_->state() != RunControl::State::Idle; }

    // The zoom in percent, one of FormZoom::kSteps (Ctrl+Plus, Ctrl+Minus, Ctrl+0); the
    // results dialog follows it.
    int zoom() const;
    void setZoom(int percent);
    // The high-contrast colours of the status line and the marks (the context menu).
    bool highContrast() const { return highContrast_; }
    void setHighContrast(bool on);
    // The context menu's and the shortcuts' actions.
    QAction* zoomInAction() const { return zoomIn_; }
    QAction* zoomOutAction() const { return zoomOut_; }
    QAction* zoomResetAction() const { return zoomReset_; }
    QAction* highContrastAction() const { return contrast_; }
    // The timelines' painting (the group just written).
    const TimelineDelegate* timelineDelegate(int station) const {
        return timelineDelegates_[station];
    }

signals:
    // The zoom or the contrast changed (to be remembered).
    void viewChanged();

public slots:
    // The commands: the buttons' clicks (see RunControl).
    void StartClick();
    void PauseClick();
    void StopClick();
    // → while paused: one step, and the run stays paused.
    void stepWhilePaused();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // A window manager that ignores the fixed size gets the window's size back.
    void resizeEvent(QResizeEvent* event) override;

private slots:
    // Called (queued) after a writer's first change since the last refresh.
    void scheduleRefresh();

private:
    // The correspondence table's contents and the timelines' labels.
    void fillTables();
    // Whether a key typed into kEdit, NEdit or hEdit is dropped: every typed character but a
    // digit; editing keys and shortcuts go through.
    bool dropsTypedKey(const QKeyEvent* key) const;

    void paintRepeaterCell(const SaverView* grid, QPainter* painter, const QRect& rect, int row,
                           const QString& text);
    void paintTableCell(QPainter* painter, const QRect& rect, const QModelIndex& index);
    // The texts of rows first .. first + count - 1 of a station's repeater, as published
    // (a null text for a row not published yet, an empty one for a row never written).
    QStringList publishedRows(int station, int first, int count) const;
    // Tells the display which rows of a station's repeater grid are in sight.
    void postRepeaterSight(int station);

    void setUpFonts();
    void setUpGrids();
    // Row heights and column widths of the grids at the current zoom; rows stay whole pixels,
    // so that every grid line is one pixel and every row as high as the others.
    void sizeGrids();
    void setUpDisplay();
    void setUpToolTips();
    void setUpKeyboard();
    void setUpView();
    void setUpRunControl();
    void applyProgress(std::int32_t maximum, std::int32_t position);
    void applyColours();

    // The one place that shows a run state: the buttons, the radio buttons, the captions.
    void showRunState(RunControl::State state);
    void showRefusal(RunControl::Refusal kind, const QString& message);
    void showResults(std::int32_t nres, std::int32_t nsent);
    void showRunFailure(const QString& message);
    // Shows a box over the window without waiting for it; it stays until the next one.
    void showBox(std::unique_ptr<QMessageBox> box);

    ulvamir::SharedDisplay display_;
    // What the last refresh took from the display; its storage serves the next one.
    ulvamir::SharedDisplay::Snapshot changes_;
    // Declared after the display it writes to, so that its worker ends first.
    std::unique_ptr<RunControl> runControl_;
    QPointer<TStopForm> results_;
    std::unique_ptr<QMessageBox> box_; // the last warning or error shown
    FocusMark* focusMark_ = nullptr;
    QTimer refreshTimer_;
    QElapsedTimer sinceRefresh_;
    DialogGuard* dialogGuard_ = nullptr;
    std::unique_ptr<FormZoom> zoom_;
    std::unique_ptr<FormZoom> resultsZoom_;
    bool highContrast_ = false;
    std::array<TimelineDelegate*, 2> timelineDelegates_{};
    std::array<std::uint64_t, 2> repeaterResets_{}; // the resets each grid has seen
    QAction* zoomIn_ = nullptr;
    QAction* zoomOut_ = nullptr;
    QAction* zoomReset_ = nullptr;
    QAction* contrast_ = nullptr;
    QShortcut* stepKey_ = nullptr;
};
