// A read-only view of the newest lines of a log that paints only the lines it shows.
#pragma once

#include <QAbstractScrollArea>
#include <QHash>
#include <string>
#include <vector>

#include "LogLines.h"

// Keeps at most capacity() lines. The vertical scroll bar counts lines, so appending and
// painting cost the same whether the log holds ten lines or ten thousand. A view scrolled
// to its last line follows the new lines; one scrolled up stays where it is. With word wrap,
// a line longer than the width continues on the next screen lines, breaking anywhere.
class LogView : public QAbstractScrollArea {
    Q_OBJECT
    Q_PROPERTY(bool wordWrap READ wordWrap WRITE setWordWrap)
public:
    static constexpr std::size_t kDefaultCapacity = 10000;

    explicit LogView(QWidget* parent = nullptr);

    bool wordWrap() const { return wordWrap_; }
    void setWordWrap(bool on);

    std::size_t capacity() const { return lines_.capacity(); }

    int lineCount() const { return static_cast<int>(lines_.size()); }
    // Line i of the kept lines, 0 the oldest.
    QString line(int i) const { return lines_.line(static_cast<std::size_t>(i)); }
    // Index of the first line shown at the top.
    int firstVisibleLine() const;

    void appendLine(const QString& line);
    void appendLines(const std::vector<std::u16string>& lines);
    void clear();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    static constexpr int kMargin = 2;
    static constexpr int kMaxRememberedWidths = 4096;

    // The line's width in the current font. Measuring shapes the text, which costs far more
    // than a run makes lines (a refresh may bring thousands, mostly the same few texts), so
    // widths are remembered per text, up to kMaxRememberedWidths texts.
    int advance(const QString& text);
    // Screen lines the line takes at the current width.
    int screenLines(const QString& text) const;
    int textWidth() const;
    // Recomputes the scroll ranges; keeps following the end when follow is set.
    void updateScrollBars(bool follow);
    bool atEnd() const;

    LogLines lines_;
    bool wordWrap_ = false;
    int widest_ = 0; // widest line seen since the last clear, for the horizontal range
    QHash<QString, int> widths_;
};
