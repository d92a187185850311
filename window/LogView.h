// A read-only view of the newest lines of a log that paints only the lines it shows.
#pragma once

#include <QAbstractScrollArea>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "LineBatch.h"
#include "LogRing.h"

// Keeps at most capacity() lines, in a ring of fixed-size slots: appending a line copies its
// characters, and a QString is made only for a line painted. The vertical scroll bar counts
// lines, so appending and painting cost the same whether the log holds ten lines or ten
// thousand. A view scrolled to its last line follows the new lines; one scrolled up stays
// where it is. With word wrap, a line longer than the width continues on the next screen
// lines, breaking anywhere.
class LogView : public QAbstractScrollArea {
    Q_OBJECT
    Q_PROPERTY(bool wordWrap READ wordWrap WRITE setWordWrap)
public:
    static constexpr std::size_t kDefaultCapacity = 10000;

    explicit LogView(QWidget* parent = nullptr);

    bool wordWrap() const { return wordWrap_; }
    void setWordWrap(bool on);

    std::size_t capacity() const { return lines_.capacity(); }

    int lineCount() const { return static_cast<int>(lines_.total() - lines_.oldest()); }
    // Line i of the kept lines, 0 the oldest.
    QString line(int i) const;
    // Index of the first line shown at the top.
    int firstVisibleLine() const;

    // Makes the storage for capacity() lines of up to length characters now (it grows to the
    // longest line otherwise), so that a first refresh full of lines finds its memory ready.
    void reserveLineLength(std::size_t length);

    void appendLine(const QString& line);
    void appendLines(const ulvamir::LineBatch& lines);
    void clear();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    static constexpr int kMargin = 2;
    static constexpr int kMaxRememberedWidths = 4096;

    // Hashes a text without copying it, so that a remembered width is found by its characters.
    struct TextHash {
        using is_transparent = void;
        std::size_t operator()(std::u16string_view text) const {
            return std::hash<std::u16string_view>{}(text);
        }
    };

    // Line i of the kept lines, 0 the oldest, as kept.
    std::u16string_view text(int i) const {
        return lines_.line(lines_.oldest() + static_cast<std::uint64_t>(i));
    }
    // Keeps the line, and widens the horizontal range to it when lines do not wrap.
    void keep(std::u16string_view line);
    // The line's width in the current font. Measuring shapes the text, which costs far more
    // than a run makes lines (a refresh may bring thousands, mostly the same few texts), so
    // widths are remembered per text, up to kMaxRememberedWidths texts.
    int advance(std::u16string_view text);
    // Screen lines line i takes at the current width.
    int screenLines(int i) const;
    int textWidth() const;
    // Recomputes the scroll ranges; keeps following the end when follow is set.
    void updateScrollBars(bool follow);
    bool atEnd() const;

    ulvamir::LogRing lines_;
    bool wordWrap_ = false;
    int widest_ = 0; // widest line seen since the last clear, for the horizontal range
    std::unordered_map<std::u16string, int, TextHash, std::equal_to<>> widths_;
};
