// One plot of the lab window: the choice of what it shows above the chart itself.
#pragma once

#include <QWidget>
#include <vector>

#include "PlotChoice.h"
#include "SeriesChart.h"

class QChartView;
class QComboBox;
class QPushButton;

// The measure, the x parameter, the colour group and both scales are chosen in combo boxes
// and the plot is drawn anew at once. A point's tooltip stays while the mouse rests on it.
class PlotView : public QWidget {
    Q_OBJECT
public:
    explicit PlotView(const PlotChoice& choice, QWidget* parent = nullptr);

    SeriesChart* chart() const { return chart_; }
    QChartView* chartView() const { return view_; }
    PlotChoice choice() const { return chart_->choice(); }
    void setChoice(const PlotChoice& choice);
    void setSeries(const std::vector<ShownSeries>& series);

    QComboBox* measureBox() const { return measure_; }
    QComboBox* xBox() const { return x_; }
    QComboBox* groupBox() const { return group_; }
    QComboBox* xScaleBox() const { return xScale_; }
    QComboBox* yScaleBox() const { return yScale_; }
    QPushButton* exportButton() const { return export_; }

    // A short name of the plot for its tab: "Переспросы от p".
    QString tabTitle() const;

signals:
    void choiceChanged(const PlotChoice& choice);
    // The export button was pressed.
    void exportRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showChoice();
    void takeChoice();

    SeriesChart* chart_ = nullptr;
    QChartView* view_ = nullptr;
    QComboBox* measure_ = nullptr;
    QComboBox* x_ = nullptr;
    QComboBox* group_ = nullptr;
    QComboBox* xScale_ = nullptr;
    QComboBox* yScale_ = nullptr;
    QPushButton* export_ = nullptr;
    bool showing_ = false;
};
