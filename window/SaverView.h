// A one-column grid of a storage repeater that reads and paints only the rows it shows.
#pragma once

#include <QAbstractScrollArea>
#include <algorithm>
#include <cstdint>
#include <functional>

// Rows of rowHeight() pixels, the last pixel row of each a horizontal grid line, in one
// column columnWidth() pixels wide. The view keeps no record per row: the vertical scroll
// bar counts rows (its value is the first row shown), and a paint asks the rows reader once
// for the texts of all the rows in sight, so that they show one state of a repeater that
// another thread may be changing. The owner tells the view the row count and a version at
// each refresh; a new version repaints the rows in sight. The current row moves with the
// keyboard and the mouse as a table's does, but nothing marks it on the screen.
//
// The view follows the last row (the newest entry) while it is scrolled to the bottom, also
// as the row count grows; scrolled up by the user, it stays where it is until scrolled to the
// bottom again. Whenever the rows in sight may have changed it emits sightChanged, so that
// the owner can have them read. The horizontal range covers the widest text
// (setTextWidth), not the column: a text that fits needs no scrolling whatever the column.
class SaverView : public QAbstractScrollArea {
    Q_OBJECT
public:
    // The texts of rows first .. first + count - 1 (all within the rows), read together;
    // called only for rows being painted or asked about.
    using RowsReader = std::function<QStringList(int first, int count)>;
    // Paints one cell (without its grid line) with its text in its rectangle; the painter is
    // clipped to it.
    using DrawCell =
        std::function<void(QPainter* painter, const QRect& cell, int row, const QString& text)>;

    explicit SaverView(QWidget* parent = nullptr);

    const RowsReader& rowsReader() const { return reader_; }
    void setRowsReader(RowsReader reader);
    void setDrawCell(DrawCell drawCell);

    // The row height includes the grid line below the cell.
    int rowHeight() const { return rowHeight_; }
    void setRowHeight(int height);
    int columnWidth() const { return columnWidth_; }
    void setColumnWidth(int width);

    int rowCount() const { return rows_; }
    std::uint64_t version() const { return version_; }
    // Shows rows rows (at least 1) as of version; repaints when either changed.
    void setRows(std::int32_t rows, std::uint64_t version);

    QString cellText(int row) const;

    int currentRow() const { return current_; }
    // Makes row current (clamped to the rows) and scrolls it into view.
    void setCurrentRow(int row);
    int firstVisibleRow() const;
    // Rows that fit whole in the viewport (at least 1): a page.
    int rowsPerPage() const;
    // The row at viewport height y, or -1 below the last row.
    int rowAt(int y) const;
    // The cell of row in viewport coordinates, its grid line included.
    QRect rowRect(int row) const;
    void scrollToRow(int row);
    void scrollToTop();
    void scrollToBottom();

    // Whether the view follows the last row; setting it scrolls to the bottom.
    bool followsEnd() const { return follow_; }
    void setFollowsEnd(bool follow);
    // The width of the widest text a row may hold, in pixels.
    void setTextWidth(int width);
    int textWidth() const { return textWidth_; }

signals:
    // The rows in sight (firstVisibleRow(), rowsPerPage() + 1 of them) or followsEnd() may
    // have changed.
    void sightChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    static constexpr int kTextMargin = 2;

    void updateScrollBars();
    // The painted width of a cell: the column, or the widest text when that is wider.
    int cellWidth() const { return std::max(columnWidth_, textWidth_ + 2 * kTextMargin); }
    // Shows the whole text of the cell under pos when the cell cuts it off.
    void showToolTip(const QPoint& pos, const QPoint& globalPos);

    RowsReader reader_;
    DrawCell drawCell_;
    int rowHeight_ = 25;
    int columnWidth_ = 100;
    int rows_ = 1;
    std::uint64_t version_ = 0;
    int current_ = -1;
    int textWidth_ = 0;
    bool follow_ = true;
    bool adjusting_ = false; // the scroll bars are being set up, not scrolled
};
