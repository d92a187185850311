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

class FocusMark;
class QCloseEvent;
class QKeyEvent;
class QMessageBox;
class QModelIndex;
class QPainter;
class TStopForm;

// The controls are the named members of Ui::TMainForm. Every control the worker writes is
// a view of the shared display: writers change display() (from any thread), and the window
// applies the changes on its own thread, at most once per kRefreshIntervalMs. The repeater
// grids show the run's own repeaters (RunState::repeaters). The commands go to the run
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
    static constexpr int kRefreshIntervalMs = 16;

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
    // The run's repeaters, which the repeater grids show (written by the worker in a run).
    ulvamir::Repeaters& repeaters() { return runControl_->repeaters(); }
    // The run's state machine.
    const RunControl& runControl() const { return *runControl_; }
    RunControl& runControl() { return *runControl_; }
    // The pacing of demo delays; the speed slider sets its speed.
    ulvamir::DemoPacer& pacer() { return runControl_->pacer(); }
    // True from an accepted Start until the results of the run are closed.
    bool running() const { return runControl_->state() != RunControl::State::Idle; }

public slots:
    // The commands: the buttons' clicks (see RunControl).
    void StartClick();
    void PauseClick();
    void StopClick();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private slots:
    // Called (queued) after a writer's first change since the last refresh.
    void scheduleRefresh();

private:
    void FormCreate();
    // Whether the window may take the requested size: never.
    bool FormCanResize(const QSize& requested) const;
    // Whether a key typed into kEdit, NEdit or hEdit is discarded.
    bool kEditKeyPress(const QKeyEvent* key) const;

    void AsaverDrawCell(QPainter* painter, const QRect& rect, int row, const QString& text);
    void BsaverDrawCell(QPainter* painter, const QRect& rect, int row, const QString& text);
    void PGridDrawCell(QPainter* painter, const QRect& rect, const QModelIndex& index);
    void drawSaverCell(const SaverView* grid, QPainter* painter, const QRect& rect,
                       const QString& text);

    void setUpFonts();
    void setUpGrids();
    void setUpDisplay();
    void setUpToolTips();
    void setUpKeyboard();
    void setUpRunControl();
    void applyProgress(std::int32_t maximum, std::int32_t position);

    // The one place that shows a run state: the buttons, the radio buttons, the captions.
    void showRunState(RunControl::State state);
    void showRefusal(RunControl::Refusal kind, const QString& message);
    void showResults(std::int32_t nres, std::int32_t nsent);
    void showRunFailure(const QString& message);
    // Shows a box application-modal without waiting for it; it stays until the next one.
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
};
