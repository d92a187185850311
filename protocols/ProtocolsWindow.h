// The window of ulvamir-protocols: the form, the play controls, the lanes and the summary.
#pragma once

#include <QMainWindow>
#include <QPointer>
#include <array>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "ChartPainter.h"
#include "FilePath.h"
#include "LaneRows.h"
#include "LaneSetup.h"
#include "LossScenario.h"

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QScrollBar;
class QTableWidget;
class QThread;
class LaneChart;
class LaneWorker;

// The form holds the setup; «Применить» (or Enter in a field) checks every field and starts
// the lanes again from step 0 with it. A field with a bad value is named in the message line
// in red and nothing else changes: the lanes keep running what they ran. The play controls act
// on the worker at once. The chart shows the rows the scroll bar points at; at its end it
// follows the clock.
class ProtocolsWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit ProtocolsWindow(QWidget* parent = nullptr);
    ~ProtocolsWindow() override;

    // Puts the setup into the form and starts it (the command line's setup).
    void start(const LaneSetup& setup);
    const LaneSetup& setup() const { return setup_; }
    // Checks the form and starts its setup; false (and the message shown) when a field is bad.
    bool apply();

    // Play controls, as the buttons and keys work them.
    void togglePlay();
    void stepForward();
    void stepBack();
    void restart();
    void goToStep(std::int64_t step);
    void setSpeed(double stepsPerSecond);
    // Shows the rows from this step on (stops following the clock).
    void showFrom(std::int64_t step);

    // Writes the chart of steps first..last to path (in a thread of its own; the window goes
    // on). done is called on the window's thread with the error, empty on success.
    void exportChart(std::int64_t first, std::int64_t last, const FilePath& path,
                     std::function<void(const QString&)> done = {});
    // Scenario files.
    QString loadScenario(const FilePath& path);
    // A refused scenario in the window's language: the item, what is wrong, the limit, and
    // the file and line it stands on when it was read from a file.
    static QString scenarioProblem(const ulvamir::LossProblem& problem);
    // A note on the scenario's B -> A items when no lane sends that way (none runs the
    // blocking protocol): they are taken but hit nothing. Empty when there are none.
    static QString unusedLosses(const LaneSetup& setup);
    QString saveScenario(const FilePath& path);

    // For tests and the benchmark: the latest snapshot shown, the message line.
    std::shared_ptr<const LaneSnapshot> shown() const { return shown_; }
    QString message() const;
    LaneChart* chart() const { return chart_; }
    LaneWorker* worker() const { return worker_; }
    bool summaryVisible() const;
    QLineEdit* field(LaneParameter::Id id) const;
    QLineEdit* lossesField() const { return losses_; }
    QComboBox* pField() const { return p_; }
    QCheckBox* protocolBox(std::size_t index) const { return protocolBoxes_.at(index); }
    QRadioButton* scenarioChoice() const { return useScenario_; }
    QLineEdit* jumpField() const { return jump_; }
    QLineEdit* exportFromField() const { return exportFrom_; }
    QLineEdit* exportToField() const { return exportTo_; }

    // «Сохранить диаграмму…»: checks the steps A..B of the fields (empty: the rows in sight),
    // then asks for the file and writes it.
    void chooseExport();

signals:
    // A new snapshot is on screen.
    void snapshotShown();
    void exportFinished(const QString& error);

private:
    void buildForm(QWidget* panel);
    void buildTransport(QWidget* panel);
    void fillForm(const LaneSetup& setup);
    // The form's setup, or the message naming the bad field.
    std::optional<LaneSetup> formSetup(QString& problem) const;
    void showProblem(const QString& problem);
    void showNote(const QString& note);
    void takeSnapshot();
    void updateView();
    void updateSummary(const LaneSnapshot& snapshot);
    void hitBlock(const ChartPainter::Target& target);
    void chooseLoad();
    void chooseSave();
    void updateSpeedLabel();
    void updatePFigure();

    LaneSetup setup_;
    LaneWorker* worker_ = nullptr;
    LaneChart* chart_ = nullptr;
    QScrollBar* scroll_ = nullptr;
    QTableWidget* summary_ = nullptr;
    QLabel* message_ = nullptr;
    QLabel* status_ = nullptr;
    std::vector<QCheckBox*> protocolBoxes_;
    std::vector<std::pair<LaneParameter::Id, QLineEdit*>> fields_;
    QComboBox* p_ = nullptr;
    QLabel* pFigure_ = nullptr;
    QRadioButton* useSeed_ = nullptr;
    QRadioButton* useScenario_ = nullptr;
    QLineEdit* losses_ = nullptr;
    QPushButton* play_ = nullptr;
    QDoubleSpinBox* speed_ = nullptr;
    QLineEdit* jump_ = nullptr;
    QLineEdit* exportFrom_ = nullptr;
    QLineEdit* exportTo_ = nullptr;
    std::shared_ptr<const LaneSnapshot> shown_;
    std::uint64_t started_ = 0; // setups given to the worker: its snapshots' generation
    bool follow_ = true;
    std::int64_t first_ = 1;
    int rows_ = 20;
    bool updatingScroll_ = false;
    std::vector<QThread*> exports_; // exports under way, joined on close
    std::atomic<bool> closing_{false};
};
