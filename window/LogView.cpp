// A read-only view of the newest lines of a log that paints only the lines it shows.
#include "LogView.h"

#include <QEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTextLayout>
#include <algorithm>

namespace {

// Lays out one log line in screen lines of the given width, each lineSpacing apart.
int layOut(QTextLayout& layout, int width, qreal lineSpacing) {
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    int count = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        line.setPosition(QPointF(0, count * lineSpacing));
        ++count;
    }
    layout.endLayout();
    return std::max(count, 1);
}

} // namespace

LogView::LogView(QWidget* parent) : QAbstractScrollArea(parent), lines_(kDefaultCapacity) {
    viewport()->setBackgroundRole(QPalette::Base);
    viewport()->setAutoFillBackground(true);
    setFocusPolicy(Qt::StrongFocus);
    updateScrollBars(true);
}

void LogView::setWordWrap(bool on) {
    if (wordWrap_ == on)
        return;
    wordWrap_ = on;
    updateScrollBars(atEnd());
    viewport()->update();
}

int LogView::firstVisibleLine() const {
    return verticalScrollBar()->value();
}

void LogView::appendLine(const QString& line) {
    const bool follow = atEnd();
    const bool full = lines_.size() == lines_.capacity();
    if (!wordWrap_)
        widest_ = std::max(widest_, advance(line));
    lines_.append(line);
    updateScrollBars(follow);
    if (full && !follow)
        verticalScrollBar()->setValue(verticalScrollBar()->value() - 1);
    viewport()->update();
}

void LogView::appendLines(const std::vector<std::u16string>& lines) {
    if (lines.empty())
        return;
    const bool follow = atEnd();
    // Only the newest capacity lines can stay.
    const std::size_t from =
        lines.size() > lines_.capacity() ? lines.size() - lines_.capacity() : 0;
    const std::size_t kept = lines_.size();
    for (std::size_t i = from; i < lines.size(); ++i) {
        QString text = QString::fromStdU16String(lines[i]);
        if (!wordWrap_)
            widest_ = std::max(widest_, advance(text));
        lines_.append(std::move(text));
    }
    const std::size_t added = lines.size() - from;
    const std::size_t dropped =
        kept + added > lines_.capacity() ? kept + added - lines_.capacity() : 0;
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

int LogView::advance(const QString& text) {
    const auto known = widths_.constFind(text);
    if (known != widths_.constEnd())
        return *known;
    if (widths_.size() >= kMaxRememberedWidths)
        widths_.clear();
    const int width = fontMetrics().horizontalAdvance(text);
    widths_.insert(text, width);
    return width;
}

int LogView::textWidth() const {
    return std::max(1, viewport()->width() - 2 * kMargin);
}

int LogView::screenLines(const QString& text) const {
    if (!wordWrap_)
        return 1;
    QTextLayout layout(text, font());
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
        used += screenLines(lines_.line(static_cast<std::size_t>(count - 1 - fit))) * spacing;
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
    for (int i = firstVisibleLine(); i < lineCount() && y < bottom; ++i) {
        const QString& text = lines_.line(static_cast<std::size_t>(i));
        if (!wordWrap_) {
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
    const bool follow = atEnd();
    QAbstractScrollArea::resizeEvent(event);
    updateScrollBars(follow);
}

void LogView::changeEvent(QEvent* event) {
    QAbstractScrollArea::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        widest_ = 0;
        widths_.clear();
        if (!wordWrap_)
            for (std::size_t i = 0; i < lines_.size(); ++i)
                widest_ = std::max(widest_, advance(lines_.line(i)));
        updateScrollBars(atEnd());
        viewport()->update();
    }
}

void LogView::scrollContentsBy(int, int) {
    viewport()->update();
}
