// A read-only view of the newest lines of a log that paints only the lines it shows.
#include "LogView.h"

#include <QEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTextLayout>
#include <algorithm>

namespace {

// A text as a QString sharing its characters: valid while the text is.
QString borrowed(std::u16string_view text) {
    return QString::fromRawData(reinterpret_cast<const QChar*>(text.data()),
                                static_cast<qsizetype>(text.size()));
}

// Lays out one log line in screen lines of the given width, each lineSpacing apart.
int layOut(QTextLayout& layout, int width, qreal lineSpacing) {
    // Word boundaries come first, but a field with no space still breaks mid-word, so no screen
    // line is wider than the width.
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    int count = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        // Each screen line sits lineSpacing below the one before, so draw at (x, y) stacks them
        // downwards from y.
        line.setPosition(QPointF(0, count * lineSpacing));
        ++count;
    }
    layout.endLayout();
    // A layout that yields no line still counts as one screen line, so scrolling and painting
    // always move past it.
    return std::max(count, 1);
}

} // namespace

LogView::LogView(QWidget* parent) : QAbstractScrollArea(parent), lines_(kDefaultCapacity) {
    viewport()->setBackgroundRole(QPalette::Base);
    viewport()->setAutoFillBackground(true);
    setFocusPolicy(Qt::StrongFocus);
    // With no lines the range is 0..0, so the view starts at its end and follows the first lines
    // appended.
    updateScrollBars(true);
}

void LogView::setWordWrap(bool on) {
    if (wordWrap_ == on)
        return;
    wordWrap_ = on;
    // Wrapping changes how many lines fit a page; a view that was at its end stays at the new end.
    updateScrollBars(atEnd());
    viewport()->update();
}

int LogView::firstVisibleLine() const {
    return verticalScrollBar()->value();
}

void LogView::reserveLineLength(std::size_t length) {
    if (length > lines_.stride())
        lines_.widen(length, lines_.storageFor(length));
}

QString LogView::line(int i) const {
    const std::u16string_view kept = text(i);
    // Unlike borrowed, this copies the characters, so the result stays valid after the ring reuses
    // the slot.
    return QString(reinterpret_cast<const QChar*>(kept.data()),
                   static_cast<qsizetype>(kept.size()));
}

void LogView::keep(std::u16string_view line) {
    if (!wordWrap_)
        widest_ = std::max(widest_, advance(line));
    lines_.append(line);
}

void LogView::appendLine(const QString& line) {
    const bool follow = atEnd();
    // Read before keeping the line, since a full ring then drops its oldest line.
    const bool full = static_cast<std::size_t>(lineCount()) == lines_.capacity();
    keep(std::u16string_view(QStringView(line).utf16(), static_cast<std::size_t>(line.size())));
    updateScrollBars(follow);
    if (full && !follow)
        verticalScrollBar()->setValue(verticalScrollBar()->value() - 1);
    viewport()->update();
}

void LogView::appendLines(const ulvamir::LineBatch& lines) {
    if (lines.empty())
        return;
    const bool follow = atEnd();
    // Only the newest capacity lines can stay.
    const std::size_t from =
        lines.size() > lines_.capacity() ? lines.size() - lines_.capacity() : 0;
    const auto kept = static_cast<std::size_t>(lineCount());
    for (std::size_t i = from; i < lines.size(); ++i)
        keep(lines.line(i));
    const std::size_t added = lines.size() - from;
    const std::size_t dropped =
        kept + added > lines_.capacity() ? kept + added - lines_.capacity() : 0;
    // Read before the range changes, which could clamp the value.
    const int value = verticalScrollBar()->value();
    updateScrollBars(follow);
    if (!follow)
        verticalScrollBar()->setValue(value -
                                      static_cast<int>(std::min<std::size_t>(dropped, kept)));
    viewport()->update();
}

void LogView::clear() {
    lines_.clear();
    widest_ = 0;
    updateScrollBars(true);
    horizontalScrollBar()->setValue(0);
    viewport()->update();
}

int LogView::advance(std::u16string_view text) {
    // The transparent hash and equal_to<> let a string_view find a key without building a
    // u16string.
    const auto known = widths_.find(text);
    if (known != widths_.end())
        return known->second;
    if (widths_.size() >= kMaxRememberedWidths)
        widths_.clear();
    const int width = fontMetrics().horizontalAdvance(borrowed(text));
    // The key is its own u16string, so it does not depend on ring storage that later lines
    // overwrite.
    widths_.emplace(text, width);
    return width;
}

int LogView::textWidth() const {
    return std::max(1, viewport()->width() - 2 * kMargin);
}

int LogView::screenLines(int i) const {
    if (!wordWrap_)
        return 1;
    QTextLayout layout(line(i), font());
    // Laid out anew on each call, for each line that updateScrollBars counts.
    return layOut(layout, textWidth(), fontMetrics().lineSpacing());
}

bool LogView::atEnd() const {
    return verticalScrollBar()->value() >= verticalScrollBar()->maximum();
}

void LogView::updateScrollBars(bool follow) {
    const int count = lineCount();
    const int spacing = fontMetrics().lineSpacing();
    const int height = viewport()->height() - kMargin;
    // Whole lines that fit below the last screen line from the end upwards (at least one).
    int fit = 0;
    int used = 0;
    while (fit < count) {
        used += screenLines(count - 1 - fit) * spacing;
        // Height 100, spacing 15: the seventh line from the end brings used to 105, so fit is 6
        // and, with 20 lines, the range is 0..14. A last line taller than the view still gets fit
        // 1.
        if (used > height && fit > 0)
            break;
        ++fit;
        if (used > height)
            break;
    }
    QScrollBar* vertical = verticalScrollBar();
    vertical->setRange(0, std::max(0, count - fit));
    vertical->setPageStep(std::max(1, fit));
    vertical->setSingleStep(1);
    if (follow)
        vertical->setValue(vertical->maximum());

    QScrollBar* horizontal = horizontalScrollBar();
    // widest 500 in a 300-pixel viewport with margins of 2 gives an overflow of 204 pixels.
    const int overflow = wordWrap_ ? 0 : widest_ + 2 * kMargin - viewport()->width();
    horizontal->setRange(0, std::max(0, overflow));
    horizontal->setPageStep(std::max(1, viewport()->width()));
    horizontal->setSingleStep(std::max(1, fontMetrics().averageCharWidth()));
}

void LogView::paintEvent(QPaintEvent*) {
    QPainter painter(viewport());
    painter.setPen(palette().color(QPalette::Text));
    painter.setFont(font());
    const QFontMetrics metrics = fontMetrics();
    const int spacing = metrics.lineSpacing();
    const int bottom = viewport()->height();
    const int x = kMargin - (wordWrap_ ? 0 : horizontalScrollBar()->value());
    int y = kMargin / 2;
    // The loop stops at the first line starting at or below the bottom; a partly shown last line
    // is clipped by the viewport.
    for (int i = firstVisibleLine(); i < lineCount() && y < bottom; ++i) {
        const QString text = line(i);
        if (!wordWrap_) {
            // drawText takes a baseline, hence the ascent.
            painter.drawText(x, y + metrics.ascent(), text);
            y += spacing;
            continue;
        }
        QTextLayout layout(text, font());
        const int count = layOut(layout, textWidth(), spacing);
        layout.draw(&painter, QPointF(x, y));
        y += count * spacing;
    }
}

void LogView::resizeEvent(QResizeEvent* event) {
    // Taken before the resize, which changes how many lines fit.
    const bool follow = atEnd();
    QAbstractScrollArea::resizeEvent(event);
    updateScrollBars(follow);
}

void LogView::changeEvent(QEvent* event) {
    QAbstractScrollArea::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        widest_ = 0;
        // Widths belong to the old font, so the cache is emptied and widest_ remeasured over all
        // kept lines.
        widths_.clear();
        if (!wordWrap_)
            for (int i = 0; i < lineCount(); ++i)
                widest_ = std::max(widest_, advance(text(i)));
        updateScrollBars(atEnd());
        viewport()->update();
    }
}

void LogView::scrollContentsBy(int, int) {
    // Painting works out everything from the scroll bar values, so a repaint replaces the pixel
    // scroll.
    viewport()->update();
}
