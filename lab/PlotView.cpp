// One plot of the lab window: the choice of what it shows above the chart itself.
#include "PlotView.h"

#include <QChartView>
#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "ChartStyle.h"

using Measure = PlotChoice::Measure;
using Parameter = PlotChoice::Parameter;
using Scale = PlotChoice::Scale;

namespace {

// Gives the short wording of a measure for the tab title, shorter than the combo's
// PlotChoice::title; a measure outside the three cases gets an empty string.
QString shortTitle(Measure measure) {
    switch (measure) {
    case Measure::Rate:
        return QObject::tr("Частота переспросов");
    case Measure::Throughput:
        return QObject::tr("Относительная скорость передачи");
    case Measure::Steps:
        return QObject::tr("Число шагов");
    }
    return {};
}

// A combo box named `name`, as wide as its longest entry. It has no parent until the layout that
// holds it is set on the widget.
QComboBox* box(const QString& name) {
    auto* combo = new QComboBox;
    combo->setObjectName(name);
    combo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    return combo;
}

// Selects the entry whose data is value.
void select(QComboBox* combo, const QString& value) {
    // findData gives −1 when no entry carries `value`, and the first entry is then selected.
    const int index = combo->findData(value);
    combo->setCurrentIndex(index < 0 ? 0 : index);
}

} // namespace

// Each combo entry carries its name from PlotChoice::name as item data. showChoice selects entries
// by that data, and takeChoice turns it back into a choice.
PlotView::PlotView(const PlotChoice& choice, QWidget* parent) : QWidget(parent) {
    measure_ = box(QStringLiteral("measure"));
    for (const Measure measure : PlotChoice::kMeasures)
        measure_->addItem(PlotChoice::title(measure), PlotChoice::name(measure));
    x_ = box(QStringLiteral("x"));
    group_ = box(QStringLiteral("group"));
    // This entry's empty data stands for a choice with no group; showChoice selects it when
    // choice.group is unset.
    group_->addItem(tr("авто"), QString());
    for (const Parameter parameter : PlotChoice::axes())
        x_->addItem(PlotChoice::title(parameter), PlotChoice::name(parameter));
    for (const Parameter parameter : PlotChoice::groups())
        group_->addItem(parameter == Parameter::Protocol ? tr("протокол")
                                                         : PlotChoice::symbol(parameter),
                        PlotChoice::name(parameter));
    xScale_ = box(QStringLiteral("xScale"));
    yScale_ = box(QStringLiteral("yScale"));
    for (const Scale scale : PlotChoice::kScales) {
        xScale_->addItem(PlotChoice::title(scale), PlotChoice::name(scale));
        yScale_->addItem(PlotChoice::title(scale), PlotChoice::name(scale));
    }
    export_ = new QPushButton(tr("Сохранить рисунок…"));
    export_->setObjectName(QStringLiteral("exportPlot"));
    export_->setToolTip(tr("Рисунок PNG, SVG или PDF с подписью о параметрах серии"));

    // Two short rows, so the plot keeps the window's width: what is plotted, then how.
    auto* what = new QHBoxLayout;
    auto* how = new QHBoxLayout;
    const auto add = [](QHBoxLayout* row, const QString& label, QComboBox* combo) {
        auto* text = new QLabel(label);
        // With a buddy, the &-letter of the label moves keyboard focus to its combo.
        text->setBuddy(combo);
        row->addWidget(text);
        row->addWidget(combo);
    };
    add(what, tr("&Величина:"), measure_);
    add(what, tr("&от:"), x_);
    what->addStretch();
    add(how, tr("&цвет по:"), group_);
    add(how, tr("шкала &x:"), xScale_);
    add(how, tr("шкала &y:"), yScale_);
    how->addStretch();
    how->addWidget(export_);
    auto* controls = new QVBoxLayout;
    controls->addLayout(what);
    controls->addLayout(how);

    chart_ = new SeriesChart(choice);
    view_ = new QChartView(chart_);
    view_->setRenderHint(QPainter::Antialiasing);
    view_->setMinimumSize(480, 320);
    // Tooltip requests that reach the chart's viewport go first to eventFilter.
    view_->viewport()->installEventFilter(this);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 0);
    layout->addLayout(controls);
    layout->addWidget(view_, 1);

    // The combos are filled in before the connections below are made, so this first selection does
    // not reach takeChoice.
    showChoice();
    for (QComboBox* combo : {measure_, x_, group_, xScale_, yScale_})
        connect(combo, &QComboBox::currentIndexChanged, this, [this] { takeChoice(); });
    connect(export_, &QPushButton::clicked, this, &PlotView::exportRequested);
}

void PlotView::setChoice(const PlotChoice& choice) {
    // This check ends the round trip of takeChoice, setChoice and showChoice, and keeps
    // choiceChanged from being emitted for a choice already shown.
    if (choice == chart_->choice())
        return;
    chart_->setChoice(choice);
    showChoice();
    emit choiceChanged(choice);
}

void PlotView::setSeries(const std::vector<ShownSeries>& series) {
    chart_->setSeries(series);
}

QString PlotView::tabTitle() const {
    // For example, the Rate measure against x named "p" gives "Частота переспросов в зависимости
    // от p".
    return tr("%1 в зависимости от %2")
        .arg(shortTitle(choice().measure), PlotChoice::name(choice().x));
}

void PlotView::showChoice() {
    // Each select emits currentIndexChanged. While showing_ is set, takeChoice ignores those
    // signals instead of building a choice from boxes only partly updated.
    showing_ = true;
    const PlotChoice choice = chart_->choice();
    select(measure_, PlotChoice::name(choice.measure));
    select(x_, PlotChoice::name(choice.x));
    select(group_, choice.group ? PlotChoice::name(*choice.group) : QString());
    select(xScale_, PlotChoice::name(choice.xScale));
    select(yScale_, PlotChoice::name(choice.yScale));
    showing_ = false;
}

void PlotView::takeChoice() {
    if (showing_)
        return;
    PlotChoice choice;
    // Dereferencing the lookups relies on every entry's data being a name that PlotChoice::name
    // produced. The group is kept as an optional, since its automatic entry names no parameter.
    choice.measure = *PlotChoice::measureNamed(measure_->currentData().toString());
    choice.x = *PlotChoice::parameterNamed(x_->currentData().toString());
    choice.group = PlotChoice::parameterNamed(group_->currentData().toString());
    choice.xScale = *PlotChoice::scaleNamed(xScale_->currentData().toString());
    choice.yScale = *PlotChoice::scaleNamed(yScale_->currentData().toString());
    setChoice(choice);
}

// Viewport tooltip events are taken over only while the chart reports a hovered point. Every other
// event, and a tooltip with nothing hovered, goes on to QWidget's handling.
bool PlotView::eventFilter(QObject* watched, QEvent* event) {
    // The view asks for a tooltip of its own when the mouse has rested a while; it has none
    // and would hide the point's. While a point is under the mouse its tooltip is shown.
    if (watched == view_->viewport() && event->type() == QEvent::ToolTip) {
        const QString tip = chart_->hoveredTip();
        if (!tip.isEmpty()) {
            ChartStyle::showTip(tip);
            // Returning true consumes the event, so the view's own empty tooltip cannot replace
            // the point's.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
