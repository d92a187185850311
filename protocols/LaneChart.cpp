// The lanes on screen: the latest snapshot drawn as sequence charts, scrolled over the run.
#include "LaneChart.h"

#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>
#include <QWheelEvent>
#include <algorithm>

namespace {

// Base sizes are scaled by percent: at 150 the font is 16.5 points and a row is 51 high. minRows
// stays kMinRows at every zoom.
ChartPainter::Style styleAt(int percent) {
    ChartPainter::Style style;
    style.fontPoints = 11.0 * percent / 100.0;
    style.rowHeight = 34.0 * percent / 100.0;
    style.minRows = LaneChart::kMinRows;
    return style;
}

} // namespace

LaneChart::LaneChart(QWidget* parent) : QWidget(parent), style_(styleAt(100)) {
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    setMinimumSize(400, 300);
    // Qt does not erase the background before paintEvent, so the painting must cover every pixel
    // itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAccessibleName(tr("Диаграммы протоколов"));
}

void LaneChart::setPicture(ChartPicture picture) {
    picture_ = std::move(picture);
    update();
}

int LaneChart::rowsFitting() const {
    return ChartPainter::rowsFitting(QRectF(rect()), picture_, style_);
}

void LaneChart::zoom(int direction) {
    // Steps of 10 are clamped to 60–250. At 250, a zoom in clamps back to 250 and returns with no
    // repaint and no signal.
    const int percent = std::clamp(zoomPercent_ + direction * 10, 60, 250);
    if (percent == zoomPercent_)
        return;
    zoomPercent_ = percent;
    style_ = styleAt(percent);
    update();
    // The row height changed, so the number of rows that fit changed too.
    emit rowsFittingChanged(rowsFitting());
}

void LaneChart::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // texts_ keeps each string's layout from one repaint to the next.
    ChartPainter::paint(painter, QRectF(rect()), picture_, style_, &texts_);
    if (hasFocus()) {
        painter.setPen(QPen(palette().highlight().color(), 2));
        painter.drawRect(QRectF(rect()).adjusted(1, 1, -1, -1));
    }
}

void LaneChart::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    emit rowsFittingChanged(rowsFitting());
}

void LaneChart::wheelEvent(QWheelEvent* event) {
    if (event->modifiers() & Qt::ControlModifier) {
        // Each event zooms one step, whatever its delta. Any y delta that is not above zero zooms
        // out, a purely horizontal turn included.
        zoom(event->angleDelta().y() > 0 ? 1 : -1);
        event->accept();
        return;
    }
    // Three rows a notch, as text views scroll.
    wheelRemainder_ += event->angleDelta().y();
    // angleDelta counts eighths of a degree, and 120 is a usual notch. The remainder collects
    // smaller deltas from finer wheels: four deltas of 40 make one notch and leave 40. Division
    // truncates toward zero, so −130 gives −1 notch and keeps −10. An upward turn (positive) emits
    // negative rows, which scroll up.
    const int notches = wheelRemainder_ / 120;
    wheelRemainder_ -= notches * 120;
    if (notches != 0)
        emit scrolled(-notches * 3);
    event->accept();
}

void LaneChart::mousePressEvent(QMouseEvent* event) {
    // Any button takes focus, which paintEvent shows with a frame. Only the left button can click
    // a block.
    setFocus(Qt::MouseFocusReason);
    if (event->button() != Qt::LeftButton)
        return;
    const auto target = ChartPainter::blockAt(QRectF(rect()), picture_, style_, event->position());
    if (target)
        emit blockClicked(*target);
}

void LaneChart::mouseMoveEvent(QMouseEvent* event) {
    // A head cut for want of room shows whole as a tooltip.
    if (const auto lane =
            ChartPainter::cutHeadAt(QRectF(rect()), picture_, style_, event->position())) {
        const ChartLane& cut = picture_.lanes[*lane];
        // A cut head's tooltip takes precedence over a block's, and shows the lane's title
        // followed by its head lines.
        setCursor(Qt::ArrowCursor);
        QToolTip::showText(event->globalPosition().toPoint(),
                           (QStringList{cut.title} + cut.headLines).join(QLatin1Char('\n')), this);
        return;
    }
    const auto target = ChartPainter::blockAt(QRectF(rect()), picture_, style_, event->position());
    setCursor(target ? Qt::PointingHandCursor : Qt::ArrowCursor);
    if (target)
        QToolTip::showText(event->globalPosition().toPoint(),
                           tr("Блок %1, передача %2, шаг %3: щелчок делает эту передачу "
                              "поражённой (или снова целой) в сценарии потерь")
                               .arg(target->block)
                               .arg(target->attempt)
                               .arg(target->step),
                           this);
    else
        QToolTip::hideText();
}
