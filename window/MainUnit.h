// The main window: input fields, correspondence table, the stations' displays and commands.
#pragma once

#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>
#include <array>

#include "RunState.h"
#include "SharedDisplay.h"
#include "WorkerThread.h"
#include "ui_MainUnit.h"

class QCloseEvent;
class QEventLoop;
class QKeyEvent;
class QModelIndex;
class QPainter;
class QTableView;
class SaverModel;

// The controls are the named members of Ui::TMainForm. Every control the worker writes is
// a view of the shared display: writers change display() (from any thread), and the window
// applies the changes on its own thread, at most once per kRefreshIntervalMs.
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

    explicit TMainForm(QWidget* parent = nullptr);
    ~TMainForm() override;

    // The display elements shared with the worker.
    ulvamir::SharedDisplay& display() { return display_; }

    // Applies every pending change of the shared display to the controls now. Window thread.
    void refreshDisplay();

    // The 1 ms end-of-run timer; the shared display's timer enable starts it.
    QTimer* const Timer1;

    // The largest repeater capacity a run accepts: the repeater grids show one row per
    // entry, and a view of many more rows stops working.
    static constexpr std::int32_t kMaxCapacity = 10000000;

    // The counters and flags shared with the worker of the current run.
    const ulvamir::RunState& runState() const { return runState_; }
    // True from an accepted Start until the end of the run's Stop.
    bool running() const { return running_; }
    // The runs' thread, for tools that inject a seed or follow a run delay by delay.
    ulvamir::WorkerThread& worker() { return worker_; }

public slots:
    // The commands: the buttons' clicks and the end-of-run timer.
    void StartClick();
    void PauseClick();
    void StopClick();
    void Timer1Timer();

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

    void AsaverDrawCell(QPainter* painter, const QRect& rect, const QModelIndex& index);
    void BsaverDrawCell(QPainter* painter, const QRect& rect, const QModelIndex& index);
    void PGridDrawCell(QPainter* painter, const QRect& rect, const QModelIndex& index);
    void drawSaverCell(const QTableView* grid, QPainter* painter, const QRect& rect,
                       const QModelIndex& index);

    void setUpFonts();
    void setUpGrids();
    void setUpDisplay();
    void applyProgress(std::int32_t maximum, std::int32_t position);

    // Ends the current run as Stop does; with showResults false the results dialog is
    // skipped (Start during a run). Returns false when the window closed meanwhile.
    bool endRun(bool showResults);
    // Keeps the window's events flowing until the worker has set Finished.
    void waitForFinished();
    // Called (queued) after the worker has left its run.
    void workerEnded();
    // The warning box of a refused input.
    static void showWarning(const QString& text);

    ulvamir::SharedDisplay display_;
    std::array<SaverModel*, 2> saverModels_{};
    QTimer refreshTimer_;
    QElapsedTimer sinceRefresh_;

    ulvamir::RunState runState_;
    ulvamir::WorkerThread worker_{runState_, display_};
    bool running_ = false;
    bool stopping_ = false; // a Stop (or a Start ending a run) is waiting or showing results
    bool closing_ = false;
    QEventLoop* finishWait_ = nullptr;
};

// The program's main window, created at start-up.
extern TMainForm* MainForm;
