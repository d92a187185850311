// A one-column grid of a storage repeater that reads and paints only the rows it shows.
#include "SaverView.h"

#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOption>
#include <QToolTip>
#include <algorithm>

// Scrolling follows a table that scrolls by whole rows vertically and by pixels
// horizontally: the vertical value is the first row shown, its range ends where the last
// rows fill the viewport, and a page is the rows that fit whole. Painting visits only the
// rows between the first shown and the viewport's bottom, so neither a paint nor a change
// of the row count costs anything per row of the repeater.

SaverView::SaverView(QWidget* parent) : QAbstractScrollArea(parent) {
    viewport()->setBackgroundRole(QPalette::Base);
    viewport()->setAutoFillBackground(true);
    setFocusPolicy(Qt::StrongFocus);
    updateScrollBars();
    // A scroll by the user sets follow_ to whether the view is now at the bottom. While
    // updateScrollBars() changes the range (adjusting_), the value may be clamped, and that must
    // not switch following off.
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int value) {
        if (!adjusting_)
            follow_ = value == verticalScrollBar()->maximum();
        emit sightChanged();
    });
}

void SaverView::setFollowsEnd(bool follow) {
    follow_ = follow;
    if (follow_)
        scrollToBottom();
    emit sightChanged();
}

void SaverView::setTextWidth(int width) {
    if (width == textWidth_)
        return;
    // A negative width is stored as 0, which means there is no text width and no horizontal range.
    textWidth_ = std::max(width, 0);
    updateScrollBars();
}

void SaverView::setRowsReader(RowsReader reader) {
    reader_ = std::move(reader);
    viewport()->update();
}

void SaverView::setDrawCell(DrawCell drawCell) {
    drawCell_ = std::move(drawCell);
    viewport()->update();
}

void SaverView::setRowHeight(int height) {
    // The floor of 2 keeps at least one pixel of cell above the grid line, and it keeps every
    // division by rowHeight_ away from zero.
    rowHeight_ = std::max(height, 2);
    updateScrollBars();
    viewport()->update();
}

void SaverView::setColumnWidth(int width) {
    columnWidth_ = std::max(width, 1);
    updateScrollBars();
    viewport()->update();
}

void SaverView::setRows(std::int32_t rows, std::uint64_t version) {
    // If only the version moved on, the scroll bars and the current row stay as they are and the
    // rows in sight are just repainted.
    rows = std::max<std::int32_t>(rows, 1);
    if (rows == rows_ && version == version_)
        return;
    version_ = version;
    if (rows != rows_) {
        rows_ = rows;
        // When the rows shrink, the current row is pulled back onto the last row; -1, meaning no
        // current row, stays -1.
        if (current_ >= rows_)
            current_ = rows_ - 1;
        updateScrollBars();
        if (follow_)
            scrollToBottom();
        emit sightChanged();
    }
    viewport()->update();
}

QString SaverView::cellText(int row) const {
    if (!reader_ || row < 0 || row >= rows_)
        return {};
    // A reader that returns an empty list gives an empty text here.
    return reader_(row, 1).value(0);
}

int SaverView::firstVisibleRow() const {
    return verticalScrollBar()->value();
}

int SaverView::rowsPerPage() const {
    return std::max(1, viewport()->height() / rowHeight_);
}

int SaverView::rowAt(int y) const {
    if (y < 0)
        return -1;
    // The row is counted from the first row shown: with first row 100, row height 25 and y 60,
    // this gives row 102.
    const qint64 row = qint64(firstVisibleRow()) + y / rowHeight_;
    return row < rows_ ? static_cast<int>(row) : -1;
}

QRect SaverView::rowRect(int row) const {
    // Far rows lie far outside the viewport; their distance is kept within an int.
    const qint64 top =
        std::clamp<qint64>((qint64(row) - firstVisibleRow()) * rowHeight_, -(1 << 30), 1 << 30);
    return QRect(-horizontalScrollBar()->value(), static_cast<int>(top), cellWidth(), rowHeight_);
}

void SaverView::setCurrentRow(int row) {
    // rows_ is at least 1, so the clamp range 0..rows_-1 is never empty.
    current_ = std::clamp(row, 0, rows_ - 1);
    scrollToRow(current_);
}

void SaverView::scrollToRow(int row) {
    row = std::clamp(row, 0, rows_ - 1);
    QScrollBar* vertical = verticalScrollBar();
    // This scrolls as little as needed: with value 10, a page of 5 and row 17, the value becomes
    // 13, which makes row 17 the last whole row in view.
    if (row < vertical->value())
        vertical->setValue(row);
    else if (row >= vertical->value() + rowsPerPage())
        vertical->setValue(row - rowsPerPage() + 1);
}

void SaverView::scrollToTop() {
    verticalScrollBar()->setValue(0);
}

void SaverView::scrollToBottom() {
    verticalScrollBar()->setValue(verticalScrollBar()->maximum());
}

void SaverView::updateScrollBars() {
    // When everything fits without scroll bars, the ranges are worked out for the viewport
    // without them, so that showing a bar never makes the other one necessary by itself.
    QSize size = viewport()->size();
    const QSize largest = maximumViewportSize();
    const int content = textWidth_ > 0 ? textWidth_ + 2 * kTextMargin : 0;
    // maximumViewportSize() is the viewport without scroll bars; if the content fits there, the
    // ranges are worked out for that size.
    if (largest.width() >= content && qint64(largest.height()) >= qint64(rows_) * rowHeight_)
        size = largest;

    adjusting_ = true;
    // fit is the number of whole rows that fit, kept within 1..rows_. For example, 100 rows, a
    // 130-pixel viewport and a row height of 25 give fit 5 and a range of 0..95.
    const int fit = std::clamp(size.height() / rowHeight_, 1, rows_);
    QScrollBar* vertical = verticalScrollBar();
    vertical->setRange(0, rows_ - fit);
    vertical->setPageStep(fit);
    vertical->setSingleStep(1);
    adjusting_ = false;

    QScrollBar* horizontal = horizontalScrollBar();
    // The horizontal range is measured in pixels: the text plus its margins, less the viewport's
    // width.
    horizontal->setRange(0, std::max(0, content - size.width()));
    horizontal->setPageStep(std::max(1, size.width()));
    horizontal->setSingleStep(std::max(size.width() / 2, 2));
}

void SaverView::paintEvent(QPaintEvent*) {
    QPainter painter(viewport());
    QStyleOption option;
    option.initFrom(this);
    const QColor line =
        static_cast<QRgb>(style()->styleHint(QStyle::SH_Table_GridLineColor, &option, this));
    const int left = -horizontalScrollBar()->value();
    const int bottom = viewport()->height();
    const int first = firstVisibleRow();
    // The partly shown bottom row is painted too: 130 pixels at a row height of 25 give 6 rows,
    // unless fewer rows remain after the first one shown.
    const int count = std::min((bottom + rowHeight_ - 1) / rowHeight_, rows_ - first);
    // A single reader call covers every row in sight, so together they show one state of the
    // repeater.
    const QStringList texts = reader_ && count > 0 ? reader_(first, count) : QStringList();
    int y = 0;
    for (int i = 0; i < count; ++i, y += rowHeight_) {
        // The cell stops one pixel short of the next row; that pixel, at y + rowHeight_ - 1, holds
        // the grid line.
        const QRect cell(left, y, cellWidth(), rowHeight_ - 1);
        const QString text = texts.value(i);
        // save() and restore() keep the clip and the pen set by drawCell_ from reaching the grid
        // line and the next cell.
        painter.save();
        painter.setClipRect(cell);
        if (drawCell_) {
            drawCell_(&painter, cell, first + i, text);
        } else {
            painter.setPen(palette().color(QPalette::Text));
            painter.drawText(cell.adjusted(kTextMargin, kTextMargin, 0, 0),
                             Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text);
        }
        painter.restore();
        painter.setPen(line);
        painter.drawLine(cell.left(), cell.bottom() + 1, cell.right(), cell.bottom() + 1);
    }
}

void SaverView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    updateScrollBars();
    // After a resize, a view that follows the end goes back to the bottom, because the range
    // changed.
    if (follow_)
        scrollToBottom();
    emit sightChanged();
}

void SaverView::keyPressEvent(QKeyEvent* event) {
    const bool control = event->modifiers() & Qt::ControlModifier;
    // Without a current row, a move starts from the first row shown.
    const int from = current_ >= 0 ? current_ : firstVisibleRow();
    // Without a current row, Up and Down select the first row shown rather than move, and PageUp
    // and PageDown move a page from it.
    const int step = current_ >= 0 ? 1 : 0;
    int to;
    switch (event->key()) {
    case Qt::Key_Up:
        to = from - step;
        break;
    case Qt::Key_Down:
        to = from + step;
        break;
    case Qt::Key_PageUp:
        to = from - rowsPerPage();
        break;
    case Qt::Key_PageDown:
        to = from + rowsPerPage();
        break;
    case Qt::Key_Home:
        if (!control) {
            // Home and End without Ctrl scroll the column to its left or right edge and leave the
            // current row as it is.
            horizontalScrollBar()->triggerAction(QAbstractSlider::SliderToMinimum);
            return;
        }
        to = 0;
        break;
    case Qt::Key_End:
        if (!control) {
            horizontalScrollBar()->triggerAction(QAbstractSlider::SliderToMaximum);
            return;
        }
        to = rows_ - 1;
        break;
    default:
        // Left and Right scroll the column; everything else goes to the parent.
        QAbstractScrollArea::keyPressEvent(event);
        return;
    }
    // setCurrentRow() clamps the target, so a PageDown past the end lands on the last row.
    setCurrentRow(to);
    event->accept();
}

void SaverView::mousePressEvent(QMouseEvent* event) {
    const int row = rowAt(event->position().toPoint().y());
    // A click below the last row (where rowAt gives -1) or with another button changes nothing,
    // but the event is still accepted.
    if (row >= 0 && event->button() == Qt::LeftButton)
        setCurrentRow(row);
    event->accept();
}

bool SaverView::viewportEvent(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(event);
        showToolTip(help->pos(), help->globalPos());
        return true;
    }
    return QAbstractScrollArea::viewportEvent(event);
}

void SaverView::showToolTip(const QPoint& pos, const QPoint& globalPos) {
    const int row = rowAt(pos.y());
    QRect cell = rowRect(row);
    // The cell's height here leaves out the grid line, so hovering over the line shows no tooltip.
    cell.setHeight(rowHeight_ - 1);
    const QRect visible = cell & viewport()->rect();
    if (row < 0 || !visible.contains(pos)) {
        QToolTip::hideText();
        return;
    }
    const QString text = cellText(row);
    const int textLeft = cell.left() + kTextMargin;
    const int textRight = textLeft + viewport()->fontMetrics().horizontalAdvance(text);
    // A tooltip shows only when the text is cut off on either side. QRect's right() is inclusive,
    // hence the + 1: a text that ends exactly at the visible edge counts as fitting.
    if (text.isEmpty() || (textLeft >= visible.left() && textRight <= visible.right() + 1)) {
        QToolTip::hideText();
        return;
    }
    // Because the visible cell is passed as the tooltip's rectangle, the tooltip hides once the
    // pointer leaves the cell.
    QToolTip::showText(globalPos, text, viewport(), visible);
}

void SaverView::scrollContentsBy(int, int) {
    // The whole viewport is repainted rather than shifted, since paintEvent works out every row
    // from the scroll bars' values.
    viewport()->update();
}
